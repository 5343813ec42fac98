#pragma once
// PortraitPainter: the dialogue box's speaker portraits, painted in code.
//
// Each portrait is a head-and-shoulders picture of the speaker in the same
// colours as its figure (StoryCast): face with eyes, brows, nose and mouth,
// hair, and the person's extras (hat, beard, glasses, eye patch); the cat
// and the radio get pictures of their own. Portraits are registered as
// raster sprites named "portrait/<speaker id>" the first time they are
// asked for; an unknown id gets a plain person framed in `accent`.

#include <string>

#include <glm/vec4.hpp>

namespace game {

class PortraitPainter {
public:
    static constexpr int kSize = 160;
    // The sprite name of a speaker's portrait, painting and registering it
    // on first use.
    static std::string Ensure(const std::string& speakerId, const glm::vec4& accent);
};

}  // namespace game
