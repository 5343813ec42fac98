#pragma once
// ProceduralClips: the coded clips of our low-poly figures.
//
// We have no animation assets; these functions are the clips. A person
// has seven joints (PersonJoint) and the clips "Idle", "Walk", "Run",
// "Sword" (work and throw), "Jump_Idle" (cheer), "Wave", "Punch" (point),
// "HitReact", "Death" and "Yes" (nod). A shark has five joints
// (SharkJoint) and the clips "Swim", "Swim_Fast" and "Swim_Bite". The
// joints must be added to the player in the order of the enumeration.

namespace game {

class ClipPlayer;

class ProceduralClips {
public:
    enum PersonJoint : int { Body = 0, Torso = 1, Head = 2, ArmL = 3, ArmR = 4, LegL = 5, LegR = 6, PersonJointCount = 7 };
    enum SharkJoint : int { SharkBody = 0, Tail = 1, Jaw = 2, FinL = 3, FinR = 4, SharkJointCount = 5 };

    static void AddPersonClips(ClipPlayer& player);
    static void AddSharkClips(ClipPlayer& player);
};

}  // namespace game
