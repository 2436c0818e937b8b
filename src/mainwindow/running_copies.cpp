#include "mainwindow/running_copies.h"

#include <cstring>

#include "molecule/current_molecule.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

namespace runningcopies_detail {

std::int64_t Half(double v, bool high) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return std::int64_t(high ? (bits >> 32) : (bits & 0xffffffffu));
}

double FromHalves(std::int64_t low, std::int64_t high) {
    std::uint64_t bits = (std::uint64_t(std::uint32_t(high)) << 32) | std::uint32_t(low);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

const char* const kSilentPeer = "The other Quorvanta window stopped answering; no structure was read.";

// Reads the peer's atoms (and its selection when asked); false on a closed or silent peer.
bool ReadPeer(TCopyLink& link, TMolData& mol, std::vector<int>* selatoms) {
    std::int64_t a = 0;
    if (!link.Send(kMsgGetAtomsCount, 0, 0, a)) return false;
    const std::int64_t n = a;
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t h[6];
        for (int k = 0; k < 6; ++k)
            if (!link.Send(kMsgGetAtomXYZ, i, k, h[k])) return false;
        std::int64_t el = 0;
        if (!link.Send(kMsgGetAtomXYZ, i, 6, el)) return false;
        mol.AddAtom(int(el), TVect{FromHalves(h[0], h[1]), FromHalves(h[2], h[3]), FromHalves(h[4], h[5])});
    }
    if (!selatoms) return true;
    std::int64_t m = 0;
    if (!link.Send(kMsgGetSelAtomsCount, 0, 0, m)) return false;
    selatoms->clear();
    selatoms->reserve(std::size_t(std::max<std::int64_t>(m, 0)));
    for (std::int64_t j = 0; j < m; ++j) {
        std::int64_t s = 0;
        if (!link.Send(kMsgGetSelAtom, j, 0, s)) return false;
        selatoms->push_back(int(s));
    }
    return true;
}

std::unique_ptr<TCopyLink> ConnectPeer(TCopiesTransport* transport, const std::string& handle) {
    if (!transport) return nullptr;
    std::unique_ptr<TCopyLink> link = transport->Connect(handle);
    std::int64_t a = 0;
    if (!link || !link->Send(kMsgCheckForm, 1, 1, a) || a != 1) return nullptr;
    return link;
}
} // namespace runningcopies_detail

std::int64_t AnswerCopyMessage(const TMolecule& mol, int msg, std::int64_t wparam, std::int64_t lparam) {
    using runningcopies_detail::Half;
    switch (msg) {
    case kMsgCheckForm: return wparam == 1 && lparam == 1 ? 1 : 0;
    case kMsgGetAtomsCount: return mol.AtomsCount;
    case kMsgGetAtomXYZ: {
        if (wparam < 0 || wparam >= mol.AtomsCount) return 0;
        const TAtom& a = *mol.atoms[std::size_t(wparam)];
        switch (lparam) {
        case 0: return Half(a.pos.x, false);
        case 1: return Half(a.pos.x, true);
        case 2: return Half(a.pos.y, false);
        case 3: return Half(a.pos.y, true);
        case 4: return Half(a.pos.z, false);
        case 5: return Half(a.pos.z, true);
        case 6: return a.typ;
        default: return 0;
        }
    }
    case kMsgGetSelAtomsCount: return mol.selected.selnum;
    case kMsgGetSelAtom: {
        std::vector<int> sel = mol.selected.GetAsIntArray();
        return wparam >= 0 && wparam < std::int64_t(sel.size()) ? sel[std::size_t(wparam)] : 0;
    }
    default: return 0;
    }
}

std::vector<std::string> GetOtherQVHandles(TCopiesTransport* transport) {
    std::vector<std::string> r;
    if (!transport) return r;
    for (const std::string& a : transport->OtherAddresses())
        if (runningcopies_detail::ConnectPeer(transport, a)) r.push_back(a);
    return r;
}

std::unique_ptr<TMolData> GetStructureInQVWindow(TCopiesTransport* transport, const std::string& handle) {
    std::unique_ptr<TCopyLink> link = runningcopies_detail::ConnectPeer(transport, handle);
    if (!link) return nullptr;
    auto mol = std::make_unique<TMolData>();
    if (!runningcopies_detail::ReadPeer(*link, *mol, nullptr)) {
        qv::GetNotifier().ShowMessage(runningcopies_detail::kSilentPeer, qv::MessageKind::Warning);
        return nullptr;
    }
    return mol;
}

bool GetStructureAndSelAtomsInQVWindow(TCopiesTransport* transport, const std::string& handle,
                                       std::unique_ptr<TMolData>& mol, std::vector<int>& selatoms) {
    std::unique_ptr<TCopyLink> link = runningcopies_detail::ConnectPeer(transport, handle);
    if (!link) return false;
    auto m = std::make_unique<TMolData>();
    std::vector<int> sel;
    if (!runningcopies_detail::ReadPeer(*link, *m, &sel)) {
        qv::GetNotifier().ShowMessage(runningcopies_detail::kSilentPeer, qv::MessageKind::Warning);
        return false;
    }
    mol = std::move(m);
    selatoms = std::move(sel);
    return true;
}

std::vector<std::string> StructureAndSelAtomsLines(const TMolData& mol, const std::vector<int>& selatoms) {
    std::vector<std::string> r{"Atoms"};
    for (std::string& l : mol.WriteToStrings(true)) r.push_back(std::move(l));
    r.push_back("Selected");
    for (int a : selatoms) r.push_back(std::to_string(a + 1));
    return r;
}

void WriteStructureAndSelAtomsToClipboard(const TMolData& mol, const std::vector<int>& selatoms) {
    std::string text;
    for (const std::string& l : StructureAndSelAtomsLines(mol, selatoms)) text += l + "\r\n";
    qv::GetClipboard().SetText(text);
}

void CopyCurStructWithSelToClipboard(TMolecule& mol) {
    WriteStructureAndSelAtomsToClipboard(*mol.GetCurMolData(), mol.selected.GetAsIntArray());
}
