#include "game/siege/moveBattle.h"

engine::Ref<moveBattle> moveBattle::instance;

void moveBattle::describe(engine::TypeBuilder<moveBattle>& t) {
    t.field("parentAlly", &moveBattle::parentAlly)
        .field("targetCameraFollow", &moveBattle::targetCameraFollow)
        .field("poscameraBattle", &moveBattle::poscameraBattle)
        .field("distanceX", &moveBattle::distanceX)
        .field("distanceZ", &moveBattle::distanceZ);
    t.op("moveCameraWinLoseBattle", &moveBattle::moveCameraWinLoseBattle)
        .op("moveCameraWinCoin", &moveBattle::moveCameraWinCoin);
}

void moveBattle::moveCameraWinLoseBattle() {
    if (auto* t = targetCameraFollow.get())
        t->transform().setLocalPosition(t->transform().localPosition() + engine::Vec3(0, -12, 15));
}

void moveBattle::moveCameraWinCoin() {
    if (auto* t = targetCameraFollow.get())
        t->transform().setLocalPosition(t->transform().localPosition() + engine::Vec3(0, -12, 0));
}
