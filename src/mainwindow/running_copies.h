#pragma once
// Running copies of the program reading each other's current molecule and selection: the
// requests 1724 to 1729 and their answers, the readers built on them, and the clipboard text of
// a structure with its selection. The window library gives the readers its transport (a local
// socket per copy) with each call; without one (null) no other copy is found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "molecule/mol_data.h"

class TMolecule;

constexpr int kMsgCheckForm = 1724;
constexpr int kMsgGetAtomsCount = 1725;
constexpr int kMsgGetAtomXYZ = 1726;
constexpr int kMsgGetSelAtomsCount = 1728;
constexpr int kMsgGetSelAtom = 1729;

// This copy's answer to a request, from its molecule and selection.
std::int64_t AnswerCopyMessage(const TMolecule& mol, int msg, std::int64_t wparam, std::int64_t lparam);

// A connection to one other copy. Send is false when the copy closed or did not answer in time.
class TCopyLink {
public:
    virtual ~TCopyLink() = default;
    virtual bool Send(int msg, std::int64_t wparam, std::int64_t lparam, std::int64_t& answer) = 0;
};

class TCopiesTransport {
public:
    virtual ~TCopiesTransport() = default;
    // Addresses of the copies that may be running, this one excluded.
    virtual std::vector<std::string> OtherAddresses() = 0;
    // Null when nothing listens at the address.
    virtual std::unique_ptr<TCopyLink> Connect(const std::string& address) = 0;
};

// The other running copies: addresses that answer the peer test with 1.
std::vector<std::string> GetOtherQVHandles(TCopiesTransport* transport);
// The other copy's molecule; null when it is no copy of the program, and null with the message
// "The other Quorvanta window stopped answering; no structure was read." when it closes or falls
// silent while it is read.
std::unique_ptr<TMolData> GetStructureInQVWindow(TCopiesTransport* transport, const std::string& handle);
bool GetStructureAndSelAtomsInQVWindow(TCopiesTransport* transport, const std::string& handle,
                                       std::unique_ptr<TMolData>& mol, std::vector<int>& selatoms);

// "Atoms", the molecule's lines with bonds, "Selected" and the 1-based selected atoms.
std::vector<std::string> StructureAndSelAtomsLines(const TMolData& mol, const std::vector<int>& selatoms);
void WriteStructureAndSelAtomsToClipboard(const TMolData& mol, const std::vector<int>& selatoms);
void CopyCurStructWithSelToClipboard(TMolecule& mol);
