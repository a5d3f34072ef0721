/*
 * Compiles shaders, links them into programs and puts the right program to use for a draw.
 * GLES2_SelectProgram looks in a small cache ordered by last use; on a miss it gives up the last
 * entry and links a new program there. The shader objects stay in the render data apart from the
 * programs, so linking again after an entry was given up needs no new compiling. Each entry
 * remembers what its uniforms hold, and they are sent only when that changes. All of it needs the
 * renderer's context to be current.
 */
#include "render/opengles2/programs.h"

#include <algorithm>
#include <utility>

#include "render/opengles2/driver.h"
#include "render/scratch.h"

using Kind = GLES2_ShaderKind;
using Entry = GLES2_ProgramCacheEntry;

namespace {

void reportCompileError(const GLES2_RenderData& data, GLuint shader, Kind kind) {
  GLint length = 0;
  data.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A negative length would become a huge size, so it is raised to 0. If there is no log or no
  // memory for it, the message goes out without one.
  kiv::render::Scratch<char> log(std::max(length, 0));
  if (length < 1 || !log) {
    kiv::fail("Failed to load the shader %d", static_cast<int>(kind));
    return;
  }
  // Keeps the buffer a valid string even if GL writes nothing to it.
  log[0] = '\0';
  data.glGetShaderInfoLog(shader, length, nullptr, log.data());
  kiv::fail("Failed to load the shader %d: %s", static_cast<int>(kind), log.data());
}

// Returns 0 on failure, with the shader object deleted. An earlier try fails silently, since
// another precision is still to come; only the last one sets the error text.
GLuint tryToCompile(const GLES2_RenderData& data, Kind kind, GLES2_TexCoordPrecision precision, bool is_last_try) {
  const auto source = GLES2_GetShaderSource(kind, precision);
  const GLuint shader = data.glCreateShader(kind == Kind::kVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  // GL joins the pieces of the source in order. No lengths are passed, so each piece must end in a
  // zero byte.
  data.glShaderSource(shader, static_cast<GLsizei>(source.size()), source.data(), nullptr);
  data.glCompileShader(shader);
  GLint compiled = GL_FALSE;
  data.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  if (is_last_try) reportCompileError(data, shader, kind);
  data.glDeleteShader(shader);
  return 0;
}

GLuint linkProgram(GLES2_RenderData& data, Kind kind) {
  const GLuint vertex_shader = GLES2_CompileShader(data, Kind::kVertex);
  const GLuint fragment_shader = vertex_shader ? GLES2_CompileShader(data, kind) : 0;
  if (!fragment_shader) return 0;
  const GLuint program = data.glCreateProgram();
  data.glAttachShader(program, vertex_shader);
  data.glAttachShader(program, fragment_shader);
  // Locations take effect only if they are bound before linking. Being the same in every program,
  // they let pointAtVertices work without knowing which one is in use.
  data.glBindAttribLocation(program, kGles2Position, "a_position");
  data.glBindAttribLocation(program, kGles2Color, "a_color");
  data.glBindAttribLocation(program, kGles2TexCoord, "a_texCoord");
  data.glLinkProgram(program);
  GLint linked = GL_FALSE;
  data.glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  data.glDeleteProgram(program);
  kiv::fail("Failed to link shader program");
  return 0;
}

void use(GLES2_RenderData& data, GLuint program) {
  if (std::exchange(data.state.program, program) != program) data.glUseProgram(program);
}

// Gives the entry a new program. It is cleared before linking, so a failed link leaves it free,
// with the kind kVertex, which no draw asks for as a fragment shader.
int replaceEntry(GLES2_RenderData& data, Entry& entry, Kind kind) {
  if (entry.program) data.glDeleteProgram(entry.program);
  entry = {};
  const GLuint program = linkProgram(data, kind);
  if (!program) return kiv::failed();
  entry = {.program = program,
           .fragment_kind = kind,
           .projection_location = data.glGetUniformLocation(program, "u_projection"),
           .exchange_location = data.glGetUniformLocation(program, "u_exchange")};

  // glUniform1i writes to the program in use, so the new one must be in use before its samplers
  // are set.
  use(data, program);
  // u_texture reads unit 0, u_texture_u unit 1 and u_texture_v unit 2. A sampler that the shader
  // lacks is at -1 and is skipped, but still counts, so that the others keep their units.
  GLint unit = 0;
  for (const char* sampler : {"u_texture", "u_texture_u", "u_texture_v"}) {
    if (const GLint location = data.glGetUniformLocation(program, sampler); location >= 0) {
      data.glUniform1i(location, unit);
    }
    ++unit;
  }
  return 0;
}

}  // namespace

// Some compilers reject the precision that was asked for, or precision statements altogether.
GLuint GLES2_CompileShader(GLES2_RenderData& data, Kind kind) {
  // A reference, so a success is stored for later calls. A failure leaves 0, and the next call
  // tries again.
  GLuint& shader = data.shaders[static_cast<size_t>(kind)];
  if (!shader) shader = tryToCompile(data, kind, data.texcoord_precision, false);
  if (!shader) shader = tryToCompile(data, kind, GLES2_TexCoordPrecision::kUndefined, true);
  return shader;
}

int GLES2_SelectProgram(GLES2_RenderData& data, Kind kind, bool exchange) {
  GLES2_ProgramCache& cache = data.programs;
  auto found = std::ranges::find(cache, kind, &Entry::fragment_kind);
  // On a miss, found is the end, and one step back is the last entry: a free one while there are
  // any, otherwise the one unused for longest.
  if (found == cache.end() && replaceEntry(data, *--found, kind) < 0) return kiv::failed();
  // Moves the entry to the front and the ones before it back by one: if entry 2 of 0 1 2 3 is
  // found, the order becomes 2 0 1 3.
  std::rotate(cache.begin(), found, found + 1);

  Entry& entry = cache.front();
  use(data, entry.program);
  // Uniforms belong to a program, so a new projection reaches each program when it is next
  // selected. Linking sets uniforms to zero, which is what a fresh entry holds.
  if (entry.projection_location >= 0 && entry.projection != data.projection) {
    entry.projection = data.projection;
    data.glUniformMatrix4fv(entry.projection_location, 1, GL_FALSE, entry.projection.data());
  }
  if (entry.exchange_location >= 0 && std::exchange(entry.exchange, exchange) != exchange) {
    data.glUniform1i(entry.exchange_location, exchange);
  }
  return 0;
}

void GLES2_DeletePrograms(GLES2_RenderData& data) {
  // Shaders may go first: GL puts off deleting one that is attached until its program is gone.
  for (const GLuint shader : data.shaders) {
    if (shader) data.glDeleteShader(shader);
  }
  for (const Entry& entry : data.programs) {
    if (entry.program) data.glDeleteProgram(entry.program);
  }
}
