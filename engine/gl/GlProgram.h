#pragma once

#include "engine/core/Result.h"

#include <string>

namespace engine
{

/// A linked GLSL program. Ownership: owns the GL program object (moved, never copied); needs
/// the context it was made in to be current when destroyed.
class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : m_Id(o.m_Id) { o.m_Id = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links `vertex` and `fragment`, each with `defines` (lines of "#define …")
    /// put right after its #version line; the message names `name` and quotes the driver's log.
    static Result<GlProgram> Build(const std::string& name, const char* vertex, const char* fragment,
                                   const char* defines = "");

    /// The GL object name.
    unsigned int Id() const { return m_Id; }
    /// Location of a uniform (-1 when unused by the program).
    int Uniform(const char* name) const;

private:
    unsigned int m_Id = 0;
};

} // namespace engine
