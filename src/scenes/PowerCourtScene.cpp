#include "audio/PowerShotAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "game/PlayerFigure.h"
#include "game/TrajectoryLine.h"
#include "scenes/Court.h"
#include "scenes/PowerCourt.h"
#include "scenes/SceneList.h"
#include "sim/CourtTuning.h"
#include "sim/PowerShotTuning.h"
#include "sim/ZavShooter.h"

namespace quarzo {

namespace {

using engine::GameObject;

// Free practice with the power shooter: the court, the figure at the foot of the ramp with its
// four balls, the trajectory line and the shoot button. No swipe, clock, coins or game log.
void buildPowerCourt(engine::Engine&) {
    buildCourt();
    // No swipe reads pointers through this camera: it may stand back to show the figure.
    if (GameObject* camera = GameObject::find("Main Camera")) {
        camera->transform().setPosition(power::kCameraPosition);
        camera->transform().setLocalEulerAngles({power::kCameraPitchDegrees, 0, 0});
    }
    GameObject* basket = GameObject::find("basket");
    GameObject* netObject = GameObject::find("net");

    // The aiming point rides on the basket, so a moving hoop would take it along.
    GameObject& hoopPoint = GameObject::create("HoopPoint", basket);
    hoopPoint.transform().setPosition(power::kHoopPoint);

    // The figure before the shooter: its clip events then run before the shooter's tick of the
    // same frame, so a release throws with the power of the frame before, as the meter shows.
    const PlayerFigure figure = PlayerFigure::build(power::kFigurePosition, &hoopPoint);
    figure.figure->addComponent<PowerShotAudio>();

    GameObject& holder = GameObject::create("PowerShooter");
    auto& shooter = holder.addComponent<ZavShooter>();
    shooter.ballTemplate = courtBallTemplate();
    shooter.player = figure.figure;
    shooter.throwForce = power::kThrowForce;
    if (netObject)
        shooter.net = netObject->getComponent<engine::Cloth>();
    auto& line = holder.addComponent<TrajectoryLine>();
    line.figure = figure.figure;
    line.ballMass = court::kBallMass;
    line.endHeight = court::kRingCenter.y;

    buildPowerCourtHud(figure);
}

}  // namespace

void registerPowerCourtScene(engine::SceneRegistry& scenes) {
    scenes.add("PowerCourt", buildPowerCourt);
}

}  // namespace quarzo
