#pragma once
// Which object answers for each advertising network. A wrapper (a component) registers
// itself when it is created and removes itself when it goes; a network nobody registered is
// answered by a NotLoadedAdNetwork. Main thread only.
#include "services/EADType.h"
#include "services/IAdNetwork.h"

class AdNetworks {
public:
    /// Makes `network` answer for `type`; nullptr gives the kind back to the stand-in.
    static void Set(EADType type, IAdNetwork* network);
    /// Gives `type` back to the stand-in only while `network` is the one answering, so that a
    /// wrapper going away never unregisters its successor.
    static void Remove(EADType type, const IAdNetwork* network);
    /// The registered wrapper of `type`, or the stand-in that has nothing loaded.
    static IAdNetwork& For(EADType type);
    /// Whether a wrapper (not the stand-in) answers for `type`.
    static bool IsRegistered(EADType type);
};
