#pragma once

namespace dx::service {

/// The session rights that gate the toolbar while nothing is being edited.
struct ToolbarRights {
    bool create = false;  ///< RtServissJauns: "&Jauns"
    bool edit = false;    ///< RtServissLabot: "&Labot"
    bool reject = false;  ///< RtServissDzest: "&Noraidīt"
};

/// Which commands of the service window may run now.
struct ToolbarState {
    bool create = false;
    bool edit = false;
    bool save = false;
    bool cancel = false;
    bool print = false;
    bool copy = false;
    bool quickCopy = false;
    bool reject = false;
    bool routeSheet = false;
    bool addRemove = false;          ///< add/remove buttons of devices and parts
    bool search = false;             ///< client search boxes and client choices
    bool durationsEditable = false;  ///< the sheet page's four duration fields
    bool operator==(const ToolbarState&) const = default;
};

/// While the current list is edited only saving and cancelling (and the
/// client choice) are offered; otherwise the rights decide new, edit and
/// reject. Printing and copying to clients belong to the request page only.
inline ToolbarState ComputeToolbarState(bool editing, bool sheetPage, const ToolbarRights& rights) {
    ToolbarState s;
    if (editing) {
        s.save = s.cancel = s.search = s.durationsEditable = true;
    } else {
        s.create = rights.create;
        s.edit = rights.edit;
        s.reject = rights.reject;
        s.print = s.copy = s.quickCopy = s.routeSheet = s.addRemove = true;
    }
    if (sheetPage) s.print = s.copy = false;
    return s;
}

}  // namespace dx::service
