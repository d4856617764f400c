#pragma once
// The maker's titles. The values are fixed (stored, compared and sent to the game-box servers);
// apart from None and Stonedelver the names are ours.
#include "engine/core/ReflectionFwd.h"

enum class EGameType {
    CrystalHarbor = 0,
    SkyLanterns = 1,
    PaperFox = 2,
    IronOrchard = 3,
    TideKeeper = 4,
    MossWalker = 5,
    StarFerry = 6,
    CloudBakery = 7,
    RiverRunes = 8,
    AmberTrail = 9,
    LanternMaze = 10,
    FrostForge = 11,
    PetalDrift = 12,
    CopperKite = 13,
    MoonGarden = 14,
    EmberIsle = 15,
    JadeRanger = 16,
    GlassCastle = 17,
    None = 18,
    SaltRoad = 19,
    ThunderOwl = 20,
    VelvetHollow = 21,
    BrassBeetle = 22,
    MistValley = 23,
    PebbleKnight = 24,
    Stonedelver = 25,
};

SD_REFLECT_ENUM(EGameType, CrystalHarbor, SkyLanterns, PaperFox, IronOrchard, TideKeeper, MossWalker,
                StarFerry, CloudBakery, RiverRunes, AmberTrail, LanternMaze, FrostForge, PetalDrift,
                CopperKite, MoonGarden, EmberIsle, JadeRanger, GlassCastle, None, SaltRoad, ThunderOwl,
                VelvetHollow, BrassBeetle, MistValley, PebbleKnight, Stonedelver)
