/*
 * Writes the balance into the text at once and then from a polling task, which start launches the
 * first time and onEnable on later showings.
 */
#include "ui/CoinBar.h"

#include <cstdint>
#include <string>

#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace quarzo {

void CoinBar::start() {
    started_ = true;
    show();
    startTask(poll());
}

void CoinBar::onEnable() {
    // The first enable comes before start; without this check two polls would run.
    if (!started_)
        return;
    show();
    startTask(poll());
}

void CoinBar::onDisable() {
    stopAllTasks();
}

void CoinBar::show() {
    engine::ui::Text* text = coinText.get() ? coinText.get() : getComponent<engine::ui::Text>();
    if (text)
        text->setText(
            std::to_string(static_cast<std::int32_t>(DataPlayer::getInstance().getNumCoin())));
}

engine::Task CoinBar::poll() {
    for (;;) {
        // At a time scale of 2 this waits 1 scaled second, half a real one.
        co_await engine::waitSeconds(0.5 * engine::time().timeScale);
        show();
    }
}

}  // namespace quarzo
