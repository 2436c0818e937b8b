#pragma once
// One visitor from several lambdas, one per alternative of a std::variant:
//   std::visit(Overloads{[](const TA& a) { ... }, [](const TB& b) { ... }}, v);
template <class... Fs>
struct Overloads : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloads(Fs...) -> Overloads<Fs...>;
