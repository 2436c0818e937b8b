// The windows of an X11 desktop through xcb: the window manager's client list
// (the root's children when no manager keeps one), titles from _NET_WM_NAME or
// WM_NAME, closing through _NET_CLOSE_WINDOW or the window's WM_DELETE_WINDOW.
#include "jobs/ui/x11_desktop_windows.h"

#ifdef QV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace x11desktop {

class TX11DesktopWindows final : public TDesktopWindows {
public:
    TX11DesktopWindows() {
        if (!std::getenv("DISPLAY")) return;
        int screennum = 0;
        FConn = xcb_connect(nullptr, &screennum);
        if (xcb_connection_has_error(FConn)) {
            xcb_disconnect(FConn);
            FConn = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConn));
        for (int i = 0; i < screennum && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) return;
        FRoot = it.data->root;
    }
    ~TX11DesktopWindows() override {
        if (FConn) xcb_disconnect(FConn);
    }
    bool Available() const override { return FConn && FRoot; }

    std::vector<TDesktopWindow> TopLevelWindows() override {
        std::vector<TDesktopWindow> res;
        if (!Available()) return res;
        std::vector<xcb_window_t> wins = WindowsProperty(FRoot, Atom("_NET_CLIENT_LIST"));
        const bool managed = !wins.empty();
        if (!managed) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(FConn, xcb_query_tree(FConn, FRoot), nullptr);
            if (tree) {
                xcb_window_t* c = xcb_query_tree_children(tree);
                wins.assign(c, c + xcb_query_tree_children_length(tree));
                free(tree);
            }
        }
        for (xcb_window_t w : wins) {
            TDesktopWindow d;
            d.Handle = w;
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes(FConn, w), nullptr);
            if (!a) continue;
            // A managed client may be reparented into a frame: the manager's list says it is top-level.
            d.Visible = managed || a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            d.HasParent = !WindowsProperty(w, Atom("WM_TRANSIENT_FOR")).empty();
            d.Title = TextProperty(w, Atom("_NET_WM_NAME"));
            if (d.Title.empty()) d.Title = TextProperty(w, XCB_ATOM_WM_NAME);
            res.push_back(std::move(d));
        }
        return res;
    }

    void CloseWindow(std::uint64_t handle) override {
        if (!Available()) return;
        const auto w = static_cast<xcb_window_t>(handle);
        const xcb_atom_t netclose = Atom("_NET_CLOSE_WINDOW");
        bool supported = false;
        for (xcb_window_t a : WindowsProperty(FRoot, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM))
            if (a == netclose) supported = true;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        if (supported) {
            ev.window = w;
            ev.type = netclose;
            ev.data.data32[0] = XCB_CURRENT_TIME;
            ev.data.data32[1] = 2; // from a pager or task manager
            xcb_send_event(FConn, 0, FRoot,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
        } else {
            ev.window = w;
            ev.type = Atom("WM_PROTOCOLS");
            ev.data.data32[0] = Atom("WM_DELETE_WINDOW");
            ev.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(FConn, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        }
        xcb_flush(FConn);
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(FConn, xcb_intern_atom(FConn, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (!r) return XCB_ATOM_NONE;
        const xcb_atom_t a = r->atom;
        free(r);
        return a;
    }
    std::vector<xcb_window_t> WindowsProperty(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type = XCB_ATOM_WINDOW) {
        std::vector<xcb_window_t> res;
        if (prop == XCB_ATOM_NONE) return res;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(FConn, xcb_get_property(FConn, 0, w, prop, type, 0, 65536), nullptr);
        if (!r) return res;
        if (r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            res.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return res;
    }
    std::string TextProperty(xcb_window_t w, xcb_atom_t prop) {
        if (prop == XCB_ATOM_NONE) return {};
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(FConn, xcb_get_property(FConn, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (!r) return {};
        std::string s;
        if (r->format == 8)
            s.assign(static_cast<const char*>(xcb_get_property_value(r)),
                     static_cast<size_t>(xcb_get_property_value_length(r)));
        free(r);
        return s;
    }

    xcb_connection_t* FConn = nullptr;
    xcb_window_t FRoot = 0;
};

} // namespace x11desktop

std::unique_ptr<TDesktopWindows> CreateDesktopWindows() {
    auto d = std::make_unique<x11desktop::TX11DesktopWindows>();
    if (d->Available()) return d;
    return std::make_unique<TNoDesktopWindows>();
}
#else
std::unique_ptr<TDesktopWindows> CreateDesktopWindows() { return std::make_unique<TNoDesktopWindows>(); }
#endif
