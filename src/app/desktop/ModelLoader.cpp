/*
 * Turns the bytes of a .glb model into ModelData: a flat list of triangle primitives and a flat
 * list of nodes that refer to them by index. load() checks and reads the file, loadFromMemory()
 * parses it with tinygltf, and finish() hands the result to convert(), which reads the meshes
 * first and then walks the node tree. Everything is mirrored in x on the way, positions, normals,
 * rotations and winding alike, so a change to one must be matched in the others. A failing step
 * returns false with its reason in error, and the outer steps put the mesh and file names in
 * front.
 */
#include "app/desktop/ModelLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <functional>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

namespace busline {

namespace {

// Far more than any model the game draws; a bigger file is taken for a mistake.
constexpr std::uintmax_t kLargestFile = 64u << 20;

// Whether `length` bytes from `offset` lie within `limit` bytes, worked out so that no sum or
// product can wrap round, whatever numbers a damaged file gives.
bool within(size_t offset, size_t length, size_t limit) {
    // The first test keeps the subtraction from going below zero. Offset 90 and length 20 in a
    // limit of 100 fail, as 20 is more than the 10 left.
    return offset <= limit && length <= limit - offset;
}

// Where an accessor's elements of `size` bytes lie in their buffer, each `stride` bytes on from
// the last, once it is checked that they all lie inside its buffer view and its buffer; null
// with the reason in error otherwise.
const unsigned char* elementsOf(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t size,
                                size_t& stride, std::string& error) {
    // The caller must already have checked that a.bufferView is in range.
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
        error = "a buffer view names no buffer";
        return nullptr;
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    if (!within(v.byteOffset, v.byteLength, data.size())) {
        error = "a buffer view reaches past its buffer";
        return nullptr;
    }
    // A stride of zero means tightly packed elements. Replacing it with the element size also
    // keeps the division below from having a zero divisor.
    stride = v.byteStride ? v.byteStride : size;
    // The last element starts (count - 1) strides on and must end inside the view.
    bool fits = within(a.byteOffset, 0, v.byteLength);
    // For example, a view of 100 bytes, offset 4, size 12 and stride 16 leave room for 96 bytes;
    // (96 - 12) / 16 is 5, so up to 6 elements fit, the last covering bytes 80 to 92. An empty
    // accessor only needs its offset inside the view.
    if (fits && a.count > 0) {
        size_t room = v.byteLength - a.byteOffset;
        fits = size <= room && a.count - 1 <= (room - size) / stride;
    }
    if (!fits) {
        error = "an accessor reaches past its buffer";
        return nullptr;
    }
    return data.data() + v.byteOffset + a.byteOffset;
}

// Components of one accessor element read as floats (positions, normals) or as indices.
bool readVec3(const tinygltf::Model& m, int index, std::vector<glm::vec3>& out,
              std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        error = "an attribute names no accessor";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    // An accessor without a buffer view carries -1 and is refused here too, before elementsOf()
    // uses the index.
    if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        error = "positions and normals must be three floats each";
        return false;
    }
    size_t stride = 0;
    const unsigned char* first = elementsOf(m, a, sizeof(float) * 3, stride, error);
    if (!first) return false;
    out.resize(a.count);
    // Copied one by one because the stride may leave other data between elements, and bytewise
    // because the address need not be aligned for a float.
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i], first + stride * i, sizeof(float) * 3);
    return true;
}

bool readIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out,
                 std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        error = "the indices name no accessor";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    // The three index widths glTF allows are widened to 32 bits below; 0 marks any other type and
    // is refused.
    size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                  : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                  : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                              : 0;
    if (size == 0 || a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        error = "indices must be unsigned integers";
        return false;
    }
    size_t stride = 0;
    const unsigned char* first = elementsOf(m, a, size, stride, error);
    if (!first) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = first + stride * i;
        uint32_t value = 0;
        if (size == 1) value = *p;
        if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            value = s;
        }
        if (size == 4) std::memcpy(&value, p, 4);
        out[i] = value;
    }
    return true;
}

// Negating one axis swaps glTF's right-handed space for a left-handed one.
glm::vec3 mirrored(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// Turns about x stay as they are, while those about y and z reverse. A quarter turn about y that
// took +z to +x must take +z to -x once x is mirrored. The constructor takes w first.
glm::quat mirrored(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }

// The pointer leads into the node's own extras, so it lasts only as long as the model. Null means
// the key is absent or the extras are no object.
const tinygltf::Value* extra(const tinygltf::Node& n, const char* key) {
    if (!n.extras.IsObject() || !n.extras.Has(key)) return nullptr;
    return &n.extras.Get(key);
}

float number(const tinygltf::Value& v) {
    return v.IsNumber() ? static_cast<float>(v.GetNumberAsDouble()) : 0.0f;
}

bool readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p,
                   ModelData::Primitive& out, std::string& error) {
    // -1 is tinygltf's value for a mode that was not set, and glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        error = "only triangle meshes can be drawn";
        return false;
    }
    auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) {
        error = "a mesh has no positions";
        return false;
    }
    std::vector<glm::vec3> positions, normals;
    if (!readVec3(m, position->second, positions, error)) return false;
    if (auto normal = p.attributes.find("NORMAL"); normal != p.attributes.end()) {
        if (!readVec3(m, normal->second, normals, error)) return false;
        // One index serves both lists, so the loop that pairs them below relies on equal lengths.
        if (normals.size() != positions.size()) {
            error = "a mesh has not one normal a position";
            return false;
        }
    }
    std::vector<uint32_t> indices;
    if (p.indices >= 0) {
        if (!readIndices(m, p.indices, indices, error)) return false;
    } else {
        // Without an index list the positions are taken in file order, three to a triangle.
        for (uint32_t i = 0; i < positions.size(); ++i)
            indices.push_back(i);
    }
    if (indices.size() % 3 != 0) {
        error = "a triangle list has a count of indices that is not a multiple of three";
        return false;
    }
    // Checked once here, so that the loops below can look up positions directly; the multiple of
    // three does the same for k + 1 and k + 2.
    for (uint32_t i : indices) {
        if (i >= positions.size()) {
            error = "an index points past the mesh's positions";
            return false;
        }
    }
    MeshBuilder::Mesh& mesh = out.mesh;
    if (normals.empty()) {
        // Without normals the faces are flat: each triangle gets its own corners.
        for (size_t k = 0; k < indices.size(); k += 3) {
            glm::vec3 a = mirrored(positions[indices[k]]), b = mirrored(positions[indices[k + 1]]),
                      c = mirrored(positions[indices[k + 2]]);
            // The product follows the corner order a, c, b used below. A file triangle (0,0,0),
            // (1,0,0), (0,1,0) faces +z; mirrored, b is (-1,0,0) and the cross product is (0,0,1),
            // so it still faces +z.
            glm::vec3 n = glm::cross(c - a, b - a);
            // A triangle with no area has a zero product, which cannot be normalised, so it gets
            // an upward normal instead of NaNs.
            n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
            auto base = static_cast<uint32_t>(mesh.vertices.size());
            for (glm::vec3 q : {a, c, b})
                mesh.vertices.push_back({q, n});
            for (uint32_t i : {0u, 1u, 2u})
                mesh.indices.push_back(base + i);
        }
    } else {
        for (size_t i = 0; i < positions.size(); ++i)
            mesh.vertices.push_back({mirrored(positions[i]), mirrored(normals[i])});
        for (size_t k = 0; k < indices.size(); k += 3) {
            // Mirroring turns counter-clockwise triangles clockwise; swapping the last two corners
            // turns them back, so 0, 1, 2 becomes 0, 2, 1.
            for (size_t j : {k, k + 2, k + 1})
                mesh.indices.push_back(indices[j]);
        }
    }
    // A primitive without a material keeps the colour, glow and role that ModelData::Primitive
    // starts with.
    if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
        const tinygltf::Material& mat = m.materials[static_cast<size_t>(p.material)];
        const std::vector<double>& c = mat.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4) out.color = glm::vec4(c[0], c[1], c[2], c[3]);
        if (mat.emissiveFactor.size() == 3)
            out.emissive =
                glm::vec3(mat.emissiveFactor[0], mat.emissiveFactor[1], mat.emissiveFactor[2]);
        // The role comes from the material's name: exactly "paint", or anything that begins with
        // "glow".
        if (mat.name == "paint") out.role = ModelData::Role::paint;
        if (mat.name.starts_with("glow")) out.role = ModelData::Role::glow;
    }
    return true;
}

bool convert(const tinygltf::Model& m, ModelData& out, std::string& error) {
    // Maps each glTF mesh to its places in out.primitives: a first mesh of two primitives and a
    // second of one give {0, 1} and {2}. Nodes that share a mesh thus share its primitives instead
    // of copying them.
    std::vector<std::vector<int>> meshPrimitives(m.meshes.size());
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        for (const tinygltf::Primitive& p : m.meshes[i].primitives) {
            ModelData::Primitive prim;
            if (!readPrimitive(m, p, prim, error)) {
                error = "mesh '" + m.meshes[i].name + "': " + error;
                return false;
            }
            meshPrimitives[i].push_back(static_cast<int>(out.primitives.size()));
            out.primitives.push_back(std::move(prim));
        }
    }
    std::vector<int> roots;
    if (!m.scenes.empty()) {
        // A missing or out-of-range default scene falls back to the first.
        size_t scene = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size())
                           ? static_cast<size_t>(m.defaultScene)
                           : 0;
        roots = m.scenes[scene].nodes;
    } else {
        // With no scene, the roots are the nodes that no other node names as a child. If all the
        // nodes form a cycle there are no roots, and the check for empty nodes at the end reports
        // it.
        std::vector<bool> child(m.nodes.size());
        for (const tinygltf::Node& n : m.nodes) {
            for (int c : n.children) {
                if (c >= 0 && c < static_cast<int>(child.size()))
                    child[static_cast<size_t>(c)] = true;
            }
        }
        for (size_t i = 0; i < m.nodes.size(); ++i) {
            if (!child[i]) roots.push_back(static_cast<int>(i));
        }
    }
    std::vector<bool> seen(m.nodes.size());
    std::function<bool(int, int)> visit = [&](int index, int parent) {
        if (index < 0 || index >= static_cast<int>(m.nodes.size())) {
            error = "a node names a child that does not exist";
            return false;
        }
        // The marks are shared by all the roots, so a node has at most one parent and a cycle ends
        // in an error rather than in endless recursion.
        if (seen[static_cast<size_t>(index)]) {
            error = "node '" + m.nodes[static_cast<size_t>(index)].name +
                    "' is reached twice (a cycle or a shared child)";
            return false;
        }
        seen[static_cast<size_t>(index)] = true;
        const tinygltf::Node& n = m.nodes[static_cast<size_t>(index)];
        ModelData::Node node;
        node.name = n.name;
        node.parent = parent;
        if (n.matrix.size() == 16) {
            glm::mat4 matrix;
            // Both glTF and glm store matrices by columns: element 12 goes to column 3, row 0, the
            // x of the translation.
            for (int k = 0; k < 16; ++k)
                matrix[k / 4][k % 4] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
            glm::vec3 skew;
            glm::vec4 perspective;
            // Only scale, rotation and translation are kept; skew and perspective are dropped.
            glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective);
        } else {
            if (n.translation.size() == 3)
                node.translation = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
            // The file stores x, y, z, w, while the constructor takes w first.
            if (n.rotation.size() == 4)
                node.rotation =
                    glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                              static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            if (n.scale.size() == 3) node.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
        }
        // Done after both branches, so a matrix and separate parts are treated alike. The scale
        // stays as it is, because scaling along the axes is unchanged by a mirror in x.
        node.translation = mirrored(node.translation);
        node.rotation = mirrored(node.rotation);
        if (n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size()))
            node.primitives = meshPrimitives[static_cast<size_t>(n.mesh)];
        // In the extras read from here on, a missing key leaves the node's default, and so does a
        // wrong type for the text and array keys.
        if (const tinygltf::Value* v = extra(n, "opensWith"); v && v->IsString())
            node.opensWith = v->Get<std::string>();
        if (const tinygltf::Value* v = extra(n, "openOffset");
            v && v->IsArray() && v->ArrayLen() == 3)
            node.openOffset =
                mirrored(glm::vec3(number(v->Get(0)), number(v->Get(1)), number(v->Get(2))));
        // A value that is not a number counts as 0 here and for the phase, which is then rounded
        // to 0 or 1: 0.7 gives 1.
        if (const tinygltf::Value* v = extra(n, "swing")) node.swing = number(*v);
        if (const tinygltf::Value* v = extra(n, "phase")) node.phase = number(*v) > 0.5f ? 1 : 0;
        if (const tinygltf::Value* v = extra(n, "blink"); v && v->IsString()) {
            const std::string& side = v->Get<std::string>();
            node.blink = side == "left" ? -1 : side == "right" ? 1 : 0;
        }
        // The index is taken before the push, so it is the node's own place. A parent therefore
        // stands before its children in out.nodes.
        int self = static_cast<int>(out.nodes.size());
        out.nodes.push_back(std::move(node));
        for (int c : n.children) {
            if (!visit(c, self)) return false;
        }
        return true;
    };
    for (int r : roots) {
        if (!visit(r, -1)) return false;
    }
    if (out.nodes.empty()) {
        error = "the file has no nodes to draw";
        return false;
    }
    return true;
}

bool finish(bool ok, const tinygltf::Model& model, const std::string& name,
            const std::string& loadError, ModelData& out, std::string& error) {
    if (!ok) {
        error =
            name + ": not a readable glTF model: " + (loadError.empty() ? "unknown" : loadError);
        return false;
    }
    // Filled apart from out, so a model that fails halfway leaves the caller's data untouched.
    ModelData data;
    if (!convert(model, data, error)) {
        error = name + ": " + error;
        return false;
    }
    out = std::move(data);
    return true;
}

}  // namespace

bool ModelLoader::load(const std::filesystem::path& file, ModelData& out, std::string& error) {
    // The error_code overloads make file system failures come back as values instead of
    // exceptions.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such model file";
        return false;
    }
    auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kLargestFile) {
        error = file.string() + ": " +
                (ec ? "cannot be read: " + ec.message() : "larger than a model can be");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    // This also catches a file that could not be opened, or that has become shorter since its size
    // was taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return loadFromMemory(bytes, file.string(), out, error);
}

bool ModelLoader::loadFromMemory(const std::vector<unsigned char>& bytes, const std::string& name,
                                 ModelData& out, std::string& error) {
    // The name serves only for messages; nothing is opened by it.
    tinygltf::TinyGLTF reader;
    // A model is one self-contained file: the reader never opens, expands or writes another
    // path a file names, and images (not drawn) are not decoded.
    tinygltf::FsCallbacks noFiles{};
    // Every named file "exists", so that reading it is what fails, with the reason.
    noFiles.FileExists = [](const std::string&, void*) { return true; };
    noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
    noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err,
                               const std::string& path, void*) {
        if (err) *err += "'" + path + "' is outside the model file; a model must be one .glb\n";
        return false;
    };
    noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&,
                                void*) { return false; };
    reader.SetFsCallbacks(noFiles);
    // Reporting success without decoding lets a model with textures load; false would make the
    // parser reject the whole file.
    reader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    // An exception leaves ok false and its text in err, so finish() reports it like any other
    // parse failure.
    try {
        ok = reader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    return finish(ok, model, name, err, out, error);
}

}  // namespace busline
