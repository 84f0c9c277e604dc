#pragma once

// What the track asks of a crowd member (the player character or an ally
// that joined): the hazards and pads reach it through here, so the track
// needs no knowledge of who plays the member.
class crowdMember {
public:
    virtual ~crowdMember() = default;
    // Plays the member's death.
    virtual void eventDied() = 0;
    // The member's jump arc.
    virtual void stateJump() = 0;
};
