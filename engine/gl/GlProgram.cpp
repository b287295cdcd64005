/*
 * Compiles a vertex and a fragment shader with the caller's defines inserted, links them, and
 * returns either an owning program or a message containing the driver's log.
 */
#include "engine/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>
#include <utility>

namespace engine
{

namespace
{
std::string ShaderLog(GLuint shader)
{
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminating null; a length of 0 still yields a one-byte
    // string.
    std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    return log;
}

// Every source starts with its #version line, which must stay first.
Result<GLuint> CompileStage(const std::string& name, GLenum stage, const char* source, const char* defines)
{
    const GLuint shader = glCreateShader(stage);
    const char* firstLineEnd = std::strchr(source, '\n');
    // Splits the source after its first line: "#version 330\n" gives a first part of 13
    // characters. Without a line break, `rest` is the empty end of the source.
    const char* rest = firstLineEnd ? firstLineEnd + 1 : source + std::strlen(source);
    const char* parts[] = {source, defines, rest};
    // The first part needs an explicit length because its text runs on into the rest; -1 means
    // null-terminated.
    const GLint lengths[] = {static_cast<GLint>(rest - source), -1, -1};
    glShaderSource(shader, 3, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        return Result<GLuint>::Fail("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                    ") does not compile: " + log);
    }
    return Result<GLuint>::Ok(shader);
}
} // namespace

GlProgram::~GlProgram()
{
    if (m_Id)
    {
        glDeleteProgram(m_Id);
    }
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept
{
    // The swap hands the old program to `o`, whose destructor deletes it.
    std::swap(m_Id, o.m_Id);
    return *this;
}

Result<GlProgram> GlProgram::Build(const std::string& name, const char* vertex, const char* fragment,
                                   const char* defines)
{
    auto vs = CompileStage(name, GL_VERTEX_SHADER, vertex, defines);
    if (!vs)
    {
        return Result<GlProgram>::Fail(vs.Error());
    }
    auto fs = CompileStage(name, GL_FRAGMENT_SHADER, fragment, defines);
    if (!fs)
    {
        // The vertex stage has no owner yet, so it must be released by hand.
        glDeleteShader(vs.Value());
        return Result<GlProgram>::Fail(fs.Error());
    }
    // From here the local object owns the program, so the link failure return deletes it too.
    GlProgram program;
    program.m_Id = glCreateProgram();
    glAttachShader(program.m_Id, vs.Value());
    glAttachShader(program.m_Id, fs.Value());
    glLinkProgram(program.m_Id);
    // Attached shaders are only marked for deletion and disappear with the program, so this is
    // right whether linking succeeded or not.
    glDeleteShader(vs.Value());
    glDeleteShader(fs.Value());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.m_Id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint len = 0;
        glGetProgramiv(program.m_Id, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(program.m_Id, len, nullptr, log.data());
        return Result<GlProgram>::Fail("shader '" + name + "' does not link: " + log);
    }
    return Result<GlProgram>::Ok(std::move(program));
}

// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(m_Id, name); }

} // namespace engine
