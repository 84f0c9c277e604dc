/*
 * Compiles a vertex and a fragment shader, links them into a GL program and hands out its uniform
 * locations by name. A build makes its new program aside and swaps it in once linked, so a failed
 * rebuild leaves the previous program and its cached locations working. Building, lookups and
 * destruction all need the GL context current.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

namespace engine {
namespace {

GLuint compile(GLenum stage, const std::string& source, const std::string& defines, std::string& log) {
    const std::string version = gl::kShaderPreamble;
    // Restarts line numbering so that log messages count from the source, not the preamble; a
    // non-empty defines must end in a newline, since a directive has to begin its line.
    const std::string full = version + defines + "#line 1\n" + source;
    const char* text = full.c_str();
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLint ShaderProgram::uniform(const char* name) const {
    for (const auto& [n, loc] : m_uniforms)
        if (n == name) return loc;
    const GLint loc = glGetUniformLocation(m_program, name);
    // A missing name is cached too, as -1, which glUniform calls ignore.
    m_uniforms.emplace_back(name, loc);
    return loc;
}

ShaderProgram::~ShaderProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool ShaderProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                          std::string& error, const std::string& defines) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, log);
    if (!vs) {
        error = "shader " + name + " (vertex): " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, log);
    if (!fs) {
        glDeleteShader(vs);
        error = "shader " + name + " (fragment): " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, buf.data());
        glDeleteProgram(p);
        error = "shader " + name + " (link): " + std::string(buf.data());
        return false;
    }
    if (m_program) glDeleteProgram(m_program);
    m_program = p;
    // Locations belong to the replaced program and may differ in the new one.
    m_uniforms.clear();
    return true;
}

} // namespace engine
