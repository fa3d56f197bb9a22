/*
 * Turns one ranking entry into widget content, where a widget that is gone is skipped and the
 * others still update.
 */
#include "social/FacebookRankItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quarzo {

void FacebookRankItem::SetRanking(int index) {
    if (auto* medal = rankImage.get()) {
        // Index counts from 0: index 0 shows the first medal and "1", index 3 hides the medal and
        // shows "4".
        const bool medalled =
            index >= 0 && index < 3 && index < static_cast<int>(rankSprites.size());
        medal->gameObject().setActive(medalled);
        if (medalled)
            medal->sprite = rankSprites[static_cast<size_t>(index)];
    }
    if (auto* text = rankingText.get())
        text->setText(std::to_string(index + 1));
}

void FacebookRankItem::SetScore(int score) {
    if (auto* text = scoreText.get())
        text->setText(std::to_string(score));
}

void FacebookRankItem::SetName(const std::string& name) {
    if (auto* text = nameText.get())
        text->setText(name);
}

}  // namespace quarzo
