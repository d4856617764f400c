#pragma once
// The bridge to the (simulated) Android side, as game code uses it:
//
//     engine::JavaClass app(identifier + ".App");
//     std::string channel = app.CallStaticAs<std::string>("GetChannel");
//     engine::JavaObject builder("com.example.Param$Builder");
//     engine::JavaObject param = builder.CallObject("setGameId", {id}).CallObject("build");
//
// Calls work only when the program runs as Android (`--platform android`); on the desktop
// they log "android: not on Android" once and answer null. Unknown classes and methods are
// logged once and answer null; nothing throws.
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaProxy.h"
#include "engine/platform/JavaRegistry.h"
#include "engine/platform/JavaRunnable.h"
#include "engine/platform/JavaValue.h"
