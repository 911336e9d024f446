#pragma once
// Every shader program the passes draw with, registered by whoever owns it (the engine its mesh,
// sky, particle, post and UI programs; the game its materials) and compiled in one place: here,
// through the current RenderDevice, the first time a pass asks for it.
//
// Sources are written in the engine's shader dialect: no version line (the device adds the one its
// context takes) and a line `#include "piece"` where a shared piece (the fog function, the lighting
// uniforms) goes. A variant is the same program with `#define` lines before its sources (light
// counts, steps compiled in or out); each is compiled once per context.
//
// Lazy: nothing is compiled before it is drawn. Warm() queues programs that will be wanted later and
// CompilePending() compiles a few of them, so a frame after the first one can take them a few at a
// time instead of a later frame stalling on its first use. Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct ShaderProgramDesc {
    std::string name;
    std::string vertex;
    std::string fragment;
    /// A blended surface drawn with it still writes depth (a jellyfish bell hides what is behind it).
    bool writesDepthWhenBlended = false;
};

/// A registered program: its sources with the pieces in place and the uniforms they declare.
struct ShaderProgramInfo {
    ShaderProgramDesc desc;
    std::vector<std::string> uniforms;  // in the order the sources declare them
    std::string error;                  // why the sources cannot be put together (an unknown piece)

    [[nodiscard]] bool Uses(std::string_view uniform) const;
};

class ShaderLibrary {
public:
    /// The process's library, with the engine's own programs and pieces registered.
    static ShaderLibrary& Get();

    ShaderLibrary() = default;
    ~ShaderLibrary() { Release(); }
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    /// Adds (or replaces) a piece that sources include by name.
    void AddPiece(std::string name, std::string source);
    /// Adds a program, or replaces one of the same name (whose compiled variants are deleted).
    void Register(ShaderProgramDesc desc);
    /// The names of every registered program, in order.
    [[nodiscard]] std::vector<std::string> Names() const;
    /// The registered program of that name; nullptr for none.
    [[nodiscard]] const ShaderProgramInfo* Find(std::string_view name) const;

    /// The program compiled for the current context, compiling it now when it is not yet; `defines`
    /// (lines of #define) choose a variant. Empty without a context, for an unknown name, or when it
    /// does not compile (the error logged once; later calls return empty without trying again).
    ProgramHandle Program(std::string_view name, std::string_view defines = {});

    /// True when that variant is compiled and alive in the current context.
    [[nodiscard]] bool IsCompiled(std::string_view name, std::string_view defines = {}) const;

    /// Queues programs (their plain variant) for CompilePending; an empty list queues every one.
    void Warm(const std::vector<std::string>& names = {});
    /// Compiles the plain variant of up to `max` queued programs of which no variant is compiled yet
    /// (one that was drawn needs nothing ahead of time); returns how many remain queued.
    size_t CompilePending(size_t max);
    [[nodiscard]] size_t Pending() const { return _pending.size(); }
    /// Variants compiled and alive in the current context (each one a program object of the device).
    [[nodiscard]] size_t Compiled() const;

    /// Deletes every compiled variant (call while the context is still current).
    void Release();

    /// `source` with each `#include "piece"` line replaced by the piece; empty and the reason in
    /// `error` for a piece that is not there.
    [[nodiscard]] std::string Expand(std::string_view source, std::string& error) const;

private:
    struct Variant {
        ProgramHandle program;
        bool failed = false;
    };
    struct Entry {
        ShaderProgramInfo info;
        std::map<std::string, Variant, std::less<>> variants;  // by defines
    };
    void Prepare(Entry& entry) const;
    void DestroyVariants(Entry& entry);

    std::map<std::string, std::string, std::less<>> _pieces;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> _programs;
    std::vector<std::string> _pending;
};

}  // namespace engine
