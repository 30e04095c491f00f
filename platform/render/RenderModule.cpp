/*
 * Sets up rendering in one call: the core module first, then the shader names, the component
 * types, the loaders for materials, meshes and models, and the "model" node field. Most calls tie
 * a name to a type or a loader function. Repeating the shader part changes nothing, since
 * Shader::Register returns the existing entry for a known name.
 */
#include "platform/render/RenderModule.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/NodeField.h"
#include "platform/content/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/scene/CoreModule.h"

namespace platform {

void RegisterRenderModule() {
    RegisterCoreModule();
    // The shaders the GL renderer implements.
    for (const char* name : {Shader::kDefault, "Unlit/Color", "Unlit/Texture", "Particles/Unlit", "Sprites/Default",
                             "UI/Default", RenderSettings::kShader})
        Shader::Register(name);
    RegisterType<MeshFilter>("MeshFilter");
    RegisterType<Renderer>("Renderer");
    // The second template argument names the base type. Renderer itself is abstract, because
    // WorldBounds is pure virtual.
    RegisterType<MeshRenderer, Renderer>("MeshRenderer");
    RegisterType<LineRenderer, Renderer>("LineRenderer");
    RegisterType<Light>("Light");
    RegisterType<Camera>("Camera");
    RegisterType<ParticleSystem>("ParticleSystem");
    RegisterType<RenderSettings>("RenderSettings");
    AssetLibrary::RegisterKind(Material::kAssetKind, "materials", Material::Load);
    AssetLibrary::RegisterKind(Mesh::kAssetKind, "meshes", Mesh::Load);
    // Unlike materials and meshes, models are registered with the file extensions they may have.
    AssetLibrary::RegisterFileKind(Model::kAssetKind, "models", {".glb", ".gltf"}, Model::Load);
    RegisterNodeField("model", Model::ApplyField);
}

}  // namespace platform
