/*
 * Turns registered shader sources into compiled programs, one per program name and exact defines
 * text. Registering only expands the includes far enough to record the uniforms or an error;
 * compiling waits for Program, which expands again, puts the defines in front and keeps the handle
 * or a failed mark. CompilePending goes through the same Program call for queued names. Changing a
 * piece or a program throws away its variants, handles and failed marks alike, so the next request
 * compiles afresh. A handle counts as compiled only while the current device says it is live, so a
 * new context leads to recompiling on demand.
 */
#include "engine/render/ShaderLibrary.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// Returns a view into the argument, not a copy. Stripping '\r' makes sources with Windows line
// endings parse the same.
std::string_view Trim(std::string_view s) {
    const size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The piece named by a line `#include "name"`; empty for any other line.
std::string_view IncludedPiece(std::string_view line) {
    line = Trim(line);
    constexpr std::string_view directive = "#include";
    if (line.substr(0, directive.size()) != directive) return {};
    line = Trim(line.substr(directive.size()));
    // The opening quote must be followed by something, as the search for the closing one starts at
    // index 1. An empty name between quotes comes back empty, so the line is treated as ordinary
    // text.
    if (line.size() < 2 || line.front() != '"') return {};
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return {};
    return line.substr(1, close - 1);
}

// The names declared by `uniform [precision] type name[N];` lines.
void CollectUniforms(std::string_view source, std::vector<std::string>& out) {
    while (!source.empty()) {
        const size_t eol = source.find('\n');
        std::string_view line = source.substr(0, eol);
        source = eol == std::string_view::npos ? std::string_view{} : source.substr(eol + 1);
        line = Trim(line.substr(0, line.find("//")));
        if (line.substr(0, 8) != "uniform ") continue;
        // Cuts at whichever of ';' and '[' comes first, so the name is the last word left:
        // "uniform vec4 uPos[8];" becomes "uniform vec4 uPos" and gives "uPos". With neither
        // present both finds return npos and the whole line stays.
        line = Trim(line.substr(0, std::min(line.find(';'), line.find('['))));
        const size_t space = line.find_last_of(" \t");
        if (space == std::string_view::npos) continue;
        const std::string name(Trim(line.substr(space + 1)));
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
}

// Copies source line by line into out and recurses where a line names a piece. On false, out holds
// a partial text that the caller must discard.
bool ExpandInto(const std::map<std::string, std::string, std::less<>>& pieces, std::string_view source,
                std::string& out, std::string& error, int depth) {
    while (!source.empty()) {
        const size_t eol = source.find('\n');
        const std::string_view line = source.substr(0, eol);
        source = eol == std::string_view::npos ? std::string_view{} : source.substr(eol + 1);
        const std::string_view piece = IncludedPiece(line);
        if (piece.empty()) {
            out.append(line);
            if (eol != std::string_view::npos) out += '\n';
            continue;
        }
        auto it = pieces.find(piece);
        if (it == pieces.end()) {
            error = "no shader piece \"" + std::string(piece) + "\"";
            return false;
        }
        // The depth limit is what ends a cycle of includes. The program's own source is depth 0,
        // so pieces may nest eight deep; an include found in the eighth is refused.
        if (depth >= 8) {
            error = "shader piece \"" + std::string(piece) + "\" includes itself";
            return false;
        }
        if (!ExpandInto(pieces, it->second, out, error, depth + 1)) return false;
        // A piece may lack a final newline; without this the line after the include would be glued
        // to the piece's last one.
        if (!out.empty() && out.back() != '\n') out += '\n';
    }
    return true;
}

}  // namespace

bool ShaderProgramInfo::Uses(std::string_view uniform) const {
    return std::find(uniforms.begin(), uniforms.end(), uniform) != uniforms.end();
}

ShaderLibrary& ShaderLibrary::Get() {
    // Never destroyed: renderers held by statics may still ask for programs during exit.
    static ShaderLibrary* const library = [] {
        auto* made = new ShaderLibrary();
        // Gets the library as an argument: calling Get() from in there would re-enter the
        // initialization of this static, which is undefined behaviour.
        ShaderSources::RegisterEngineShaders(*made);
        return made;
    }();
    return *library;
}

// An empty source also gives an empty result, so callers tell failure by error. It is not cleared
// on success and must be empty on entry.
std::string ShaderLibrary::Expand(std::string_view source, std::string& error) const {
    std::string out;
    if (!ExpandInto(_pieces, source, out, error, 0)) return {};
    return out;
}

void ShaderLibrary::AddPiece(std::string name, std::string source) {
    _pieces[std::move(name)] = std::move(source);
    // Programs that include it are put together again (and compiled again on their next use).
    for (auto& [programName, entry] : _programs) {
        // Which programs include the piece is not tracked, so all are redone. Dropping the
        // variants also drops failed marks, giving a program that lacked this piece another try.
        DestroyVariants(*entry);
        Prepare(*entry);
    }
}

void ShaderLibrary::Register(ShaderProgramDesc desc) {
    auto it = _programs.find(desc.name);
    // An existing Entry is reused in place, so a pointer from Find stays valid and shows the new
    // description.
    if (it == _programs.end()) it = _programs.emplace(desc.name, std::make_unique<Entry>()).first;
    Entry& entry = *it->second;
    DestroyVariants(entry);
    entry.info.desc = std::move(desc);
    Prepare(entry);
}

void ShaderLibrary::Prepare(Entry& entry) const {
    ShaderProgramInfo& info = entry.info;
    info.error.clear();
    info.uniforms.clear();
    std::string error;
    const std::string vertex = Expand(info.desc.vertex, error);
    // Skipped after a vertex error, so the first reason is the one reported and uniforms stay
    // empty.
    const std::string fragment = error.empty() ? Expand(info.desc.fragment, error) : std::string();
    if (!error.empty()) {
        info.error = info.desc.name + ": " + error;
        return;
    }
    CollectUniforms(vertex, info.uniforms);
    CollectUniforms(fragment, info.uniforms);
}

std::vector<std::string> ShaderLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_programs.size());
    for (const auto& [name, entry] : _programs) names.push_back(name);
    return names;
}

const ShaderProgramInfo* ShaderLibrary::Find(std::string_view name) const {
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : &it->second->info;
}

ProgramHandle ShaderLibrary::Program(std::string_view name, std::string_view defines) {
    RenderDevice& device = RenderDevice::Current();
    if (!device.HasContext()) return {};
    auto it = _programs.find(name);
    if (it == _programs.end()) {
        Log::Error("ShaderLibrary: no program \"" + std::string(name) + "\" is registered");
        // Remembered as a failed program, so the error is said once.
        Entry& entry = *_programs.emplace(std::string(name), std::make_unique<Entry>()).first->second;
        entry.info.desc.name = std::string(name);
        entry.info.error = std::string(name) + ": not registered";
        entry.variants[std::string(defines)].failed = true;
        return {};
    }
    Entry& entry = *it->second;
    auto variant = entry.variants.find(defines);
    if (variant == entry.variants.end()) variant = entry.variants.emplace(std::string(defines), Variant{}).first;
    Variant& v = variant->second;
    // Tested before liveness: a failed variant is not retried, even in a new context, until
    // DestroyVariants clears it.
    if (v.failed) return {};
    if (device.IsLive(v.program)) return v.program;
    // First use, or a new context (the old handle means nothing there).
    std::string error = entry.info.error;
    if (error.empty()) {
        std::string vertex, fragment;
        vertex.reserve(defines.size() + entry.info.desc.vertex.size());
        (vertex += defines) += Expand(entry.info.desc.vertex, error);
        (fragment += defines) += Expand(entry.info.desc.fragment, error);
        v.program = device.CreateProgram(entry.info.desc.name, vertex, fragment, error);
    }
    if (v.program.Empty()) {
        v.failed = true;
        Log::Error("ShaderLibrary: " + error);
    }
    return v.program;
}

void ShaderLibrary::Warm(const std::vector<std::string>& names) {
    auto queue = [this](const std::string& name) {
        // Names are not checked here; CompilePending drops those that are not registered by then.
        if (std::find(_pending.begin(), _pending.end(), name) == _pending.end()) _pending.push_back(name);
    };
    if (names.empty())
        for (const auto& [name, entry] : _programs) queue(name);
    for (const std::string& name : names) queue(name);
}

size_t ShaderLibrary::CompilePending(size_t max) {
    RenderDevice& device = RenderDevice::Current();
    if (!device.HasContext()) return _pending.size();
    // Counts attempts, failed ones included, but not skipped names. With max 2 and A, B, C, D
    // queued, A already drawn: A is dropped, B and C are compiled, and 1 is returned.
    size_t compiled = 0;
    while (!_pending.empty() && compiled < max) {
        // A copy, since the erase destroys the queue's own string.
        const std::string name = _pending.front();
        _pending.erase(_pending.begin());
        auto it = _programs.find(name);
        if (it == _programs.end()) continue;
        // Drawn already (in any variant), or known not to build: nothing to get ahead of.
        const auto& variants = it->second->variants;
        const bool done = std::any_of(variants.begin(), variants.end(), [&](const auto& v) {
            return v.second.failed || device.IsLive(v.second.program);
        });
        if (done) continue;
        Program(name);
        ++compiled;
    }
    return _pending.size();
}

bool ShaderLibrary::IsCompiled(std::string_view name, std::string_view defines) const {
    auto it = _programs.find(name);
    if (it == _programs.end()) return false;
    auto variant = it->second->variants.find(defines);
    return variant != it->second->variants.end() && RenderDevice::Current().IsLive(variant->second.program);
}

size_t ShaderLibrary::Compiled() const {
    const RenderDevice& device = RenderDevice::Current();
    size_t n = 0;
    for (const auto& [name, entry] : _programs)
        for (const auto& [defines, variant] : entry->variants) n += device.IsLive(variant.program);
    return n;
}

void ShaderLibrary::DestroyVariants(Entry& entry) {
    RenderDevice& device = RenderDevice::Current();
    for (auto& [defines, variant] : entry.variants) device.Destroy(variant.program);
    entry.variants.clear();
}

// Registrations stay, so a later Program call compiles again. The library from Get() is never
// destructed, so its programs are not released by the destructor.
void ShaderLibrary::Release() {
    for (auto& [name, entry] : _programs) DestroyVariants(*entry);
}

}  // namespace engine
