#pragma once
// The game's managers derive from Singleton<Self>; see engine/core/Singleton.h.
#include "engine/core/Events.h"
#include "engine/core/Singleton.h"

template <class T> using Singleton = engine::Singleton<T>;

using engine::BoolEvent;
using engine::FloatEvent;
using engine::IntEvent;
using engine::TransformEvent;
using engine::TransformTransformEvent;
using engine::VoidEvent;
