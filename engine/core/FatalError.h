#pragma once

#include <stdexcept>
#include <string>

namespace engine
{

/// Misuse reported with a fixed message ("CurrentState is null!", "scene is
/// invalid!" …). Nothing in the game catches it: it ends the frame loop and reaches the
/// top of the program, where the message is printed. Tests expect it by message.
class FatalError : public std::logic_error
{
public:
    /// Creates the error with its fixed message.
    explicit FatalError(const std::string& message) : std::logic_error(message) {}
};

} // namespace engine
