#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The live runtime's registrations.
struct Registry {
    std::map<std::string, std::shared_ptr<const Template>> templates;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
};

Registry& Current() { return Runtime::Current().Service<Registry>(); }

std::map<std::string, std::shared_ptr<const Template>>& Templates() { return Current().templates; }

}  // namespace

GameObject* Template::Instantiate(Transform* parent) const {
    ConstructionScope scope;
    return _factory(parent);
}

GameObject* Template::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
    ConstructionScope scope;
    GameObject* root = _factory(parent);
    if (root) {
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    }
    return root;
}

void Resources::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    Templates()[path] = std::make_shared<Template>(path, std::move(factory));
}

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : it->second;
}

std::map<Resources::AssetKey, std::shared_ptr<void>>& Resources::Assets() { return Current().assets; }

void Resources::Clear() {
    Templates().clear();
    Assets().clear();
}

namespace {

namespace fs = std::filesystem;

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool IsUnder(const fs::path& path, const fs::path& root) {
    auto p = path.lexically_normal(), r = root.lexically_normal();
    auto mismatch = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    return !r.empty() && mismatch.first == r.end();
}

}  // namespace

std::filesystem::path Resources::InstalledDataRoot(const std::filesystem::path& exeDir) {
    std::error_code ec;
    if (!exeDir.empty()) {
        fs::path beside = exeDir / ".." / "share" / "ondelle";
        if (fs::is_directory(beside, ec)) return beside.lexically_normal();
    }
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string dirs = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Relative entries are ignored, as the XDG rules ask.
        if (!dir.empty() && dir.front() == '/') {
            fs::path candidate = fs::path(dir) / "ondelle";
            if (fs::is_directory(candidate, ec)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::string Resources::AssetPath(const std::string& relative) {
    if (const char* dir = std::getenv("ONDELLE_ASSET_DIR")) return (fs::path(dir) / relative).string();
    static const fs::path exeDir = ExecutableDir();
    static const bool inBuildTree = IsUnder(exeDir, ONDELLE_BUILD_DIR);
    if (!inBuildTree) {
        static const fs::path installed = InstalledDataRoot(exeDir);
        if (!installed.empty()) return (installed / relative).string();
    }
    fs::path generated = fs::path(ONDELLE_GENERATED_ASSET_DIR) / relative;
    if (fs::exists(generated)) return generated.string();
    return (fs::path(ONDELLE_ASSET_DIR) / relative).string();
}

}  // namespace engine
