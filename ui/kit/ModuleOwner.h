#pragma once

#include <memory>

namespace dx::kit {

/// The data module a register window shows, owned by the window. Put it as
/// the first base of the window's class: it is made before the window and
/// destroyed after it, so the window and its bound controls never outlive
/// the datasets they use while they are taken down.
///
///     class ServiceWindow : private kit::ModuleOwner<TServisaPietDati>, public TServisaPiet
template <class Module>
struct ModuleOwner {
    explicit ModuleOwner(std::unique_ptr<Module> owned) : module(std::move(owned)) {}
    std::unique_ptr<Module> module;
};

}  // namespace dx::kit
