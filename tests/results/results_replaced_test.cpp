// The windows of one container of results hear of its replacement; a window may leave while the
// others are told, and either side may go first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "results/result_data.h"
#include "results/results_replaced.h"

TEST(ResultsReplaced, OnlyTheWindowsOfTheContainerAreToldInTheOrderTheyJoined) {
    TResultData a, b;
    std::string told;
    TResultsReplacedMembership one([&] { told += "1"; }), two([&] { told += "2"; }), three([&] { told += "3"; });
    two.Join(a.ReplacedListeners);
    one.Join(a.ReplacedListeners);
    three.Join(b.ReplacedListeners);
    one.Join(a.ReplacedListeners); // joined already: stays in its place
    a.ReplacedListeners.Notify();
    EXPECT_EQ(told, "21");
    // Joining another container leaves the first; a cleared or swapped container keeps its windows.
    two.Join(b.ReplacedListeners);
    a.Clear();
    a.Swap(b);
    told.clear();
    a.ReplacedListeners.Notify();
    EXPECT_EQ(told, "1");
    told.clear();
    b.ReplacedListeners.Notify();
    EXPECT_EQ(told, "32");
}

TEST(ResultsReplaced, WindowsLeaveWhileToldAndOutliveTheirContainer) {
    auto results = std::make_unique<TResultData>();
    std::string told;
    auto second = std::make_unique<TResultsReplacedMembership>([&] { told += "2"; });
    TResultsReplacedMembership first([&] {
        told += "1";
        second.reset(); // a window closed by the notice takes another with it
    });
    first.Join(results->ReplacedListeners);
    second->Join(results->ReplacedListeners);
    results->ReplacedListeners.Notify();
    EXPECT_EQ(told, "1");
    results.reset();
    first.Leave();
    first.Join(TResultData().ReplacedListeners);
}
