#include "services/AdNetworks.h"

#include <map>
#include <memory>

#include "services/NotLoadedAdNetwork.h"

namespace {

std::map<EADType, IAdNetwork*>& Registered() {
    static std::map<EADType, IAdNetwork*> m;
    return m;
}

} // namespace

void AdNetworks::Set(EADType type, IAdNetwork* network) {
    if (network)
        Registered()[type] = network;
    else
        Registered().erase(type);
}

void AdNetworks::Remove(EADType type, const IAdNetwork* network) {
    auto it = Registered().find(type);
    if (it != Registered().end() && it->second == network) Registered().erase(it);
}

IAdNetwork& AdNetworks::For(EADType type) {
    if (auto it = Registered().find(type); it != Registered().end()) return *it->second;
    static std::map<EADType, std::unique_ptr<NotLoadedAdNetwork>> standIns;
    auto& standIn = standIns[type];
    if (!standIn) standIn = std::make_unique<NotLoadedAdNetwork>(type);
    return *standIn;
}

bool AdNetworks::IsRegistered(EADType type) {
    return Registered().contains(type);
}
