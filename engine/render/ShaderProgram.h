#pragma once
// A linked GL program from version-less GLSL sources. The prefix picks
// "#version 330 core" on desktop or "#version 300 es" with precision
// qualifiers on phones; the sources themselves use only what both offer.

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, bool gles, std::string& error);
    static std::string Prefix(bool gles);

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);
    GLuint id() const { return program_; }

private:
    // Looked up by the name as given: a frame's uniforms allocate nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};
