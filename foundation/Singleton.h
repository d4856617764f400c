#pragma once
// The game's managers derive from engine::Singleton<Self> (engine/core/Singleton.h); this
// header brings it and the engine's event types, and puts no names of its own anywhere.
#include "engine/core/Events.h"
#include "engine/core/Singleton.h"
