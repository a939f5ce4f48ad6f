#pragma once

#include <QString>

namespace halvenrow {

// What a picture-selection window offers a drop on the construction bar: the concept chosen
// last there. Both paths are empty until a concept with a picture was chosen.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture's full path in the component's form.
    virtual QString PicPath() const = 0;
    // The same picture relative to the base directory, as a set file's line holds it.
    virtual QString SavePath() const = 0;
};

} // namespace halvenrow
