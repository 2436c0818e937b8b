#pragma once
// The core's notes and questions in headless tests: texts recorded, one kind of question answered.
#include "mainwindow/main_window_core.h"

#include <string>
#include <variant>
#include <vector>

namespace mwtest {

// Records the messages and status texts the core shows (a null list drops them).
inline void RecordNotes(TMainWindowCore& core, std::vector<std::string>* messages, std::vector<std::string>* status) {
    core.Hooks.Show = [messages, status](const TMainWindowNote& note) {
        if (const auto* m = std::get_if<TMessageNote>(&note); m && messages) messages->push_back(m->Text);
        if (const auto* s = std::get_if<TStatusNote>(&note); s && status) status->push_back(s->Text);
    };
}

// Answers the questions of kind Q with answer(Q&) (false: cancelled); others keep their defaults.
template <class Q, class F>
void AnswerQuestions(TMainWindowCore& core, F answer) {
    core.Hooks.Ask = [answer](TMainWindowQuestion& question) mutable {
        if (Q* q = std::get_if<Q>(&question)) return static_cast<bool>(answer(*q));
        return true;
    };
}

} // namespace mwtest
