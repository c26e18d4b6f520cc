#pragma once

#include <memory>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightGrid.h"

namespace bl {

// Static ground over a grid of heights read from a file under content/ (see HeightGrid): the
// grid is centred on the object's origin, `spacing` metres between neighbouring heights, and a
// height of 0 at the object's own height. Physics and drawing read the same grid. A file that
// does not match the grid is refused with one error line and the terrain stays empty; a refused
// surface file only leaves the ground drawn without its tracks.
class HeightfieldCollider : public Collider {
public:
    std::string file;         // relative to content/
    std::string surfaceFile;  // optional, relative to content/: where tracks and shores lie
    int columns = 0;
    int rows = 0;
    float spacing = 1;
    float heightScale = 1;

    // The grid, read at the first build; null before that or when the file was refused.
    std::shared_ptr<const HeightGrid> grid() const { return m_grid; }
    // Reads the file now (the first build does it otherwise); false when it is refused.
    bool Load();
    // Width (x) and depth (z) the grid covers, in the object's frame.
    float width() const { return spacing * float(columns - 1); }
    float depth() const { return spacing * float(rows - 1); }

    static void describe(Table<HeightfieldCollider>& t) {
        t.field("file", &HeightfieldCollider::file)
            .field("columns", &HeightfieldCollider::columns)
            .field("rows", &HeightfieldCollider::rows)
            .field("spacing", &HeightfieldCollider::spacing)
            .field("heightScale", &HeightfieldCollider::heightScale)
            .field("surfaceFile", &HeightfieldCollider::surfaceFile);
    }

protected:
    ShapeParts makeShape(const glm::vec3& scale) const override;
    glm::vec3 offset() const override;
    bool joinsBodies() const override { return false; }

private:
    std::shared_ptr<const HeightGrid> m_grid;
    bool m_tried = false;
};

}  // namespace bl
