// The one place tinygltf is compiled. Images are not read (models carry vertex colours, textures
// come as PNG assets), so stb_image stays defined once elsewhere; and no file is opened from
// here: every buffer must be inside the model's own file, which content reading supplies.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
// Its writer uses file streams without including them itself when the file system is left out.
// clang-format off
#include <fstream>
#include <tiny_gltf.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/render/Mesh.h"
#include "platform/render/Model.h"

namespace platform {
namespace {

// Reports success without decoding anything, so a model with embedded images still loads and its
// pixels are dropped.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

// The accessor's elements as floats, `width` per element; normalised integers become 0..1.
bool ReadFloats(const tinygltf::Model& m, int index, int width, std::vector<float>& out, std::string& error) {
    // The comma expression stores the message and then yields false, so one statement both fills
    // error and returns the failure.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return error = "accessor out of range", false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) return error = "sparse accessors are not supported", false;
    int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // The component count must match the width, except that a width of 4 also takes 3: an RGB
    // colour passes where RGBA is asked for.
    if (have < width - (width == 4 ? 1 : 0) || have > width)
        return error = "accessor " + std::to_string(index) + " has " + std::to_string(have) + " components, expected " +
                       std::to_string(width),
               false;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // Floats are taken as they stand. Unsigned bytes and shorts need the normalised flag, since
    // without it their values would not be fractions.
    bool ok = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
              (a.normalized && (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
    if (!ok || size <= 0)
        return error = "accessor " + std::to_string(index) + " has an unsupported component type", false;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return error = "accessor " + std::to_string(index) + " has no buffer view", false;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        return error = "buffer view out of range", false;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    size_t element = static_cast<size_t>(size) * static_cast<size_t>(have);
    // A stride of 0 means the elements are packed with no gap, so three floats advance by 12
    // bytes.
    size_t stride = v.byteStride ? v.byteStride : element;
    size_t start = v.byteOffset + a.byteOffset;
    // An empty accessor skips the test because count - 1 would wrap around. Padding after the last
    // element is not counted: 3 elements of 12 bytes at stride 16 need 44 bytes, not 48. The
    // view's length is tested as well as the buffer's, as several views can share one buffer.
    if (a.count > 0 && (start + stride * (a.count - 1) + element > data.size() ||
                        a.byteOffset + stride * (a.count - 1) + element > v.byteLength))
        return error = "accessor " + std::to_string(index) + " reads past its buffer", false;
    // Filling with 1 first makes the alpha of a three-component colour opaque, since the loop
    // below never writes that slot.
    out.assign(a.count * static_cast<size_t>(width), 1.0f);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int c = 0; c < have; ++c) {
            float value = 0;
            if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                // Copying bytes works at any alignment, where reading through a float pointer
                // would need an aligned address.
                std::memcpy(&value, p + c * 4, 4);
            } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                // Byte 255 becomes 1 and byte 51 becomes 0.2.
                value = static_cast<float>(p[c]) / 255.0f;
            } else {
                uint16_t s;
                std::memcpy(&s, p + c * 2, 2);
                value = static_cast<float>(s) / 65535.0f;
            }
            // The output advances by width while only the components present are written, so
            // elements stay evenly spaced even when one component is absent.
            out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = value;
        }
    }
    return true;
}

// Widens scalars of 1, 2 or 4 bytes to 32 bits, with the same kind of buffer tests as ReadFloats.
// The values are not compared with a vertex count here; BuildMesh does that, as it knows the
// primitive's count.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out, std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return error = "accessor out of range", false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) return error = "sparse accessors are not supported", false;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // Floats are ruled out by name because the size test alone would let them through: they are 4
    // bytes wide too.
    if (a.type != TINYGLTF_TYPE_SCALAR || (size != 1 && size != 2 && size != 4) ||
        a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return error = "index accessor " + std::to_string(index) + " is not a list of whole numbers", false;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        return error = "buffer view out of range", false;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(size);
    size_t start = v.byteOffset + a.byteOffset;
    if (a.count > 0 && (start + stride * (a.count - 1) + static_cast<size_t>(size) > data.size() ||
                        a.byteOffset + stride * (a.count - 1) + static_cast<size_t>(size) > v.byteLength))
        return error = "index accessor " + std::to_string(index) + " reads past its buffer", false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        if (size == 1) {
            out[i] = p[0];
        } else if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            out[i] = s;
        } else {
            std::memcpy(&out[i], p, 4);
        }
    }
    return true;
}

// All triangle primitives of a glTF mesh as one engine mesh (a renderer draws one material).
std::shared_ptr<Mesh> BuildMesh(const tinygltf::Model& m, const tinygltf::Mesh& source, std::string& material,
                                std::string& error) {
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colors;
    std::vector<int> triangles;
    bool anyColors = false, allNormals = true;
    // Primitives are appended one after another to the local lists. A failure in one gives up the
    // whole mesh, since a Mesh is only created after the loop.
    for (size_t p = 0; p < source.primitives.size(); ++p) {
        const tinygltf::Primitive& prim = source.primitives[p];
        std::string where = "mesh \"" + source.name + "\" primitive " + std::to_string(p) + ": ";
        // A mode of -1 passes as triangles, which is what glTF assumes when a primitive states no
        // mode.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
            return error = where + "only triangles are drawn", nullptr;
        std::string slot = prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())
                               ? m.materials[static_cast<size_t>(prim.material)].name
                               : "";
        // The first primitive sets the material and later ones must agree. Names are compared, not
        // indices, so two materials that share a name count as one.
        if (p == 0)
            material = slot;
        else if (slot != material)
            return error = where + "uses material \"" + slot + "\" beside \"" + material +
                           "\"; a mesh has one material, and its colours go in COLOR_0",
                   nullptr;
        // Gives the accessor index of an attribute, or -1 when the primitive lacks it.
        auto attribute = [&](const char* key) {
            auto it = prim.attributes.find(key);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        if (attribute("POSITION") < 0) return error = where + "has no POSITION", nullptr;
        std::vector<float> pos, nor, col;
        if (!ReadFloats(m, attribute("POSITION"), 3, pos, error)) return error = where + error, nullptr;
        // ReadFloats gives exactly three floats per element, so this is the primitive's vertex
        // count, which its normals, colours and indices are then held to.
        size_t count = pos.size() / 3;
        if (attribute("NORMAL") >= 0) {
            if (!ReadFloats(m, attribute("NORMAL"), 3, nor, error)) return error = where + error, nullptr;
            if (nor.size() != pos.size()) return error = where + "NORMAL and POSITION differ in count", nullptr;
        } else {
            // One primitive without normals is enough to have them recalculated for the whole
            // mesh, because the gathered list would no longer line up with the vertices.
            allNormals = false;
        }
        if (attribute("COLOR_0") >= 0) {
            if (!ReadFloats(m, attribute("COLOR_0"), 4, col, error)) return error = where + error, nullptr;
            if (col.size() / 4 != count) return error = where + "COLOR_0 and POSITION differ in count", nullptr;
            anyColors = true;
        }
        // Indices in the file count from the primitive's own first vertex. After earlier
        // primitives have added 24 vertices, base is 24 and index 2 becomes 26.
        size_t base = vertices.size();
        for (size_t i = 0; i < count; ++i) {
            // The mirror of x turns glTF's right-handed space into the engine's left-handed one.
            vertices.push_back({-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
            if (!nor.empty()) normals.push_back({-nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]});
            // White is stored even for a primitive without colours, because another primitive may
            // have them and the list needs one entry per vertex. If none has colours, the list is
            // not used at all.
            colors.push_back(col.empty() ? Color(1, 1, 1, 1)
                                         : Color(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]));
        }
        std::vector<uint32_t> indices;
        if (prim.indices >= 0) {
            if (!ReadIndices(m, prim.indices, indices, error)) return error = where + error, nullptr;
        } else {
            // Without an index list the vertices are taken in order, three to a triangle.
            indices.resize(count);
            for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
        }
        // The loop below reads three indices at a time, so a remainder would take it past the end.
        if (indices.size() % 3 != 0) return error = where + "index count is not a multiple of 3", nullptr;
        for (size_t i = 0; i < indices.size(); i += 3) {
            // A triangle 4, 5, 6 in the file is stored as 4, 6, 5; in the old order its front
            // would face the other way after the mirroring.
            for (size_t k : {size_t{0}, size_t{2}, size_t{1}}) {  // the mirror reverses the winding
                // The test comes before base is added, so an index too large for this primitive
                // cannot land on another primitive's vertices.
                if (indices[i + k] >= count)
                    return error = where + "index " + std::to_string(indices[i + k]) + " is outside its " +
                                   std::to_string(count) + " vertices",
                           nullptr;
                triangles.push_back(static_cast<int>(base + indices[i + k]));
            }
        }
    }
    // A source mesh without primitives ends here as an empty mesh, not as an error.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (anyColors) mesh->SetColors(std::move(colors));
    // The gathered normals are complete only if every primitive had them. Recalculation depends on
    // the vertices and triangles set above, so it has to follow them.
    if (allNormals)
        mesh->SetNormals(std::move(normals));
    else
        mesh->RecalculateNormals();
    return mesh;
}

}  // namespace

// Works in stages: tinygltf reads the bytes, the nodes are converted and linked to their children,
// the top nodes are chosen, and a walk from them assigns paths. A failure returns null with a
// message in error, and since the model is local until the end, a caller never receives a
// half-built one.
std::shared_ptr<Model> Model::Parse(const std::string& bytes, bool binary, const std::string& name,
                                    std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(IgnoreImage, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    bool ok =
        binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<unsigned int>(bytes.size()))
               : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
    // Trailing line breaks and spaces are cut from the loader's message so that it fits into one
    // line of ours.
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = "not a readable glTF 2.0 file" + (err.empty() ? std::string() : ": " + err);
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    // Meshes used by several nodes are built once and shared.
    std::map<int, std::pair<std::shared_ptr<Mesh>, std::string>> meshes;
    // Nodes keep the file's numbering, so the child and root numbers from the file serve directly
    // as indices into this list. Sizing it up front also keeps references to its elements valid.
    model->nodes.resize(m.nodes.size());
    // Holds the parent of each node, with -1 meaning that no node has claimed it. It catches a
    // child claimed twice and later tells which nodes can be at the top.
    std::vector<int> parents(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const tinygltf::Node& n = m.nodes[i];
        ModelNode& out = model->nodes[i];
        if (n.name.empty())
            return error = "node " + std::to_string(i) + " has no name; objects are found by name", nullptr;
        out.name = n.name;
        if (out.name.find('/') != std::string::npos)
            return error = "node \"" + n.name + "\" has a \"/\" in its name, which separates object paths", nullptr;
        if (!n.matrix.empty())
            return error = "node \"" + n.name + "\" is placed by a matrix; export translation, rotation and scale",
                   nullptr;
        // A translation that is not three numbers long leaves the node's initial position. As with
        // vertices, x is negated: (2, 1, 0) becomes (-2, 1, 0).
        if (n.translation.size() == 3)
            out.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                            static_cast<float>(n.translation[2])};
        // Mirroring x keeps a rotation's angle about the mirrored axis: (x, -y, -z, w).
        if (n.rotation.size() == 4)
            out.rotation = {static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                            -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])};
        // Scale is copied without a change of sign, because stretching along x is the same on both
        // sides of the mirror.
        if (n.scale.size() == 3)
            out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                         static_cast<float>(n.scale[2])};
        for (int c : n.children) {
            // A child must exist, must not be the node itself and must not already have a parent.
            // A second parent would give it two paths.
            if (c < 0 || c >= static_cast<int>(m.nodes.size()) || parents[static_cast<size_t>(c)] != -1 ||
                c == static_cast<int>(i))
                return error = "node \"" + n.name + "\" has a bad child " + std::to_string(c), nullptr;
            parents[static_cast<size_t>(c)] = static_cast<int>(i);
            out.children.push_back(c);
        }
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(m.meshes.size()))
                return error = "node \"" + n.name + "\" names mesh " + std::to_string(n.mesh) + ", which is missing",
                       nullptr;
            // The cache is keyed by the file's mesh index and keeps the material name beside the
            // mesh, so later users get both without building again.
            auto it = meshes.find(n.mesh);
            if (it == meshes.end()) {
                std::string material;
                auto mesh = BuildMesh(m, m.meshes[static_cast<size_t>(n.mesh)], material, error);
                // BuildMesh has already put its message in error.
                if (!mesh) return nullptr;
                it = meshes.emplace(n.mesh, std::make_pair(mesh, material)).first;
            }
            out.mesh = it->second.first;
            out.material = it->second.second;
        }
    }
    // A negative defaultScene means that none is named, and scene 0 is tried. If the chosen scene
    // does not exist, the nodes without a parent become the roots.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (sceneIndex < static_cast<int>(m.scenes.size())) {
        for (int r : m.scenes[static_cast<size_t>(sceneIndex)].nodes) {
            // This needs the finished parents list, so it has to come after the node loop. A node
            // that is someone's child cannot also be a top node.
            if (r < 0 || r >= static_cast<int>(m.nodes.size()) || parents[static_cast<size_t>(r)] != -1)
                return error = "the scene lists a bad top node " + std::to_string(r), nullptr;
            model->roots.push_back(r);
        }
    } else {
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (parents[i] == -1) model->roots.push_back(static_cast<int>(i));
    }
    // Paths from the top; the hierarchy is a tree (each child has one parent), so this ends.
    std::vector<int> stack(model->roots.rbegin(), model->roots.rend());
    // Roots get their bare names before the walk, because a child's path is built from its
    // parent's: "Body" first, then "Body/Arm".
    for (int r : model->roots) model->nodes[static_cast<size_t>(r)].path = model->nodes[static_cast<size_t>(r)].name;
    std::set<int> seen;
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        // Catches a top node that the scene lists twice, which the parent test lets through.
        if (!seen.insert(i).second) return error = "node " + std::to_string(i) + " is reached twice", nullptr;
        // Names need to differ only among siblings: "Left/Arm" and "Right/Arm" can both exist, but
        // two nodes called "Arm" under "Left" would share a path.
        std::set<std::string> names;
        for (int c : model->nodes[static_cast<size_t>(i)].children) {
            ModelNode& child = model->nodes[static_cast<size_t>(c)];
            if (!names.insert(child.name).second)
                return error = "two nodes named \"" + child.name + "\" under \"" +
                               model->nodes[static_cast<size_t>(i)].path + "\"",
                       nullptr;
            // The path is set before the child goes on the stack, so it is ready when the child's
            // own children are handled.
            child.path = model->nodes[static_cast<size_t>(i)].path + "/" + child.name;
            stack.push_back(c);
        }
    }
    // Top nodes have no parent whose loop would compare them, so their names are checked here.
    std::set<std::string> top;
    for (int r : model->roots)
        if (!top.insert(model->nodes[static_cast<size_t>(r)].name).second)
            return error = "two top nodes named \"" + model->nodes[static_cast<size_t>(r)].name + "\"", nullptr;
    // Waits for the finished paths. With name "car", a mesh used by "Body/WheelL" and then by
    // "Body/WheelR" in node order is called "car#Body/WheelL".
    for (ModelNode& n : model->nodes)
        if (n.mesh && n.mesh->name.empty()) n.mesh->name = name + "#" + n.path;  // shared: its first user
    return model;
}

}  // namespace platform
