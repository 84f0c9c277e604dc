#pragma once
#include "engine/render/Gl.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A linked GLSL 330 core program. Compile and link errors come back as text
// naming the program and the stage, with the driver's log.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // `defines` is inserted after the version line (e.g. "#define INSTANCED\n").
    bool build(const std::string& name, const std::string& vertex, const std::string& fragment, std::string& error,
               const std::string& defines = {});
    void use() const { glUseProgram(m_program); }
    // Location of a uniform, asked of GL once: a query per frame would stall
    // drivers that run GL on a thread of their own.
    GLint uniform(const char* name) const;
    GLuint id() const { return m_program; }

private:
    GLuint m_program = 0;
    mutable std::vector<std::pair<std::string, GLint>> m_uniforms;
};

} // namespace engine
