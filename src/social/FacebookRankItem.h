#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace quarzo {

// One row of the friends ranking: picture, name, score, place and a medal for the first three.
class FacebookRankItem : public engine::Component {
  public:
    engine::Weak<engine::ui::Image> headImage;
    engine::Weak<engine::ui::Text> nameText;
    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> rankingText;
    engine::Weak<engine::ui::Image> rankImage;
    // The medals of places 1 to 3.
    std::vector<engine::Sprite> rankSprites;

    std::string typeName() const override { return "FacebookRankItem"; }

    void SetRanking(int index);
    void SetScore(int score);
    void SetName(const std::string& name);
    // The rows keep the template's picture: pictures are not downloaded.
    void downloadPicture(const std::string&) {}
};

}  // namespace quarzo
