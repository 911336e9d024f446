/*
 * Keeps templates and typed assets in a Registry held as a service of the live runtime, so
 * registering, loading and clearing need a runtime to be alive. A template is built by running its
 * factory inside a ConstructionScope, and path questions go on to FileSystem.
 */
#include "engine/resources/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/FileSystem.h"

namespace engine {
namespace {

// The live runtime's registrations.
struct Registry {
    std::map<std::string, std::shared_ptr<const Template>> templates;
    // The type is part of the key, so one path can hold assets of several types, and Load's static
    // cast from void is valid.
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
    // Stays open until return, so components wake with the position and rotation already set.
    ConstructionScope scope;
    GameObject* root = _factory(parent);
    if (root) {
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    }
    return root;
}

void Resources::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    // Replacing an entry leaves a template that a caller still holds intact.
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

std::filesystem::path Resources::InstalledDataRoot(const std::filesystem::path& exeDir) {
    return FileSystem::InstalledDataRoot(exeDir);
}

std::string Resources::AssetPath(const std::string& relative) { return FileSystem::Current().AssetPath(relative); }

}  // namespace engine
