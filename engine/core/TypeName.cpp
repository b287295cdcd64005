/*
 * Demangles a compiler type name through the C++ ABI and keeps what follows the last top-level
 * "::".
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine
{

std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter; on failure the raw name
    // is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
    // Cut the namespaces of the outermost name only: "ns::Box<ns::Item>" keeps its argument.
    std::size_t depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < full.size(); ++i)
    {
        const char c = full[i];
        if (c == '<' || c == '(')
        {
            ++depth;
        }
        else if ((c == '>' || c == ')') && depth > 0)
        {
            --depth;
        }
        else if (depth == 0 && c == ':' && full[i + 1] == ':')
        {
            // In "ns::Box<ns::Item>" the first "::" sets start to 4; the second sits at depth 1
            // and is skipped.
            start = i + 2;
        }
    }
    return full.substr(start);
}

} // namespace engine
