#pragma once
// The GL functions of this build: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL2) in the browser. Every call the renderer
// makes exists in both.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The first lines of every shader: the language version of the target, and
// on ES the precisions it has no defaults for.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
inline constexpr bool kEs = true;
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
inline constexpr bool kEs = false;
#endif

} // namespace engine::gl
