// The tiny case of the model instance as the closure tests need it: the
// sets with their element names, the 119 variables with their sizes and
// argument sets, and the standard closure of the generator's simulation
// Command file turned into component lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "command_files.hpp"
#include "model_tables.hpp"
#include "synthetic_data.hpp"

namespace qm::closuretest {

struct TinyModel {
  instance::DataBase db;
  std::vector<int32_t> varsize;                  // per variable 1..119 (index 0 = variable 1)
  std::vector<std::vector<int32_t>> exogenous;   // per variable: its exogenous component numbers
  int32_t total_exogenous = 0;

  // Builds the model; "" or what failed.
  std::string build() {
    instance::CaseDef c;
    if (!instance::preset_case("tiny", c)) return "no tiny preset";
    const std::string why = instance::generate(c, db);
    if (!why.empty()) return why;
    const auto& vars = instance::variables();
    for (const auto& v : vars) {
      int32_t n = 1;
      for (int32_t s : v.sets) n *= db.size[static_cast<size_t>(s)];
      varsize.push_back(n);
    }
    exogenous.assign(vars.size(), {});
    return standard_closure();
  }

private:
  int32_t var_of(const std::string& name) const {
    const auto& vars = instance::variables();
    for (size_t k = 0; k < vars.size(); ++k)
      if (name == vars[k].name) return static_cast<int32_t>(k + 1);
    return 0;
  }
  int32_t set_of(const std::string& name) const {
    for (size_t k = 0; k < instance::sets().size(); ++k)
      if (name == instance::sets()[k].name) return static_cast<int32_t>(k + 1);
    return 0;
  }
  // The position of each element of set `sub` within set `of` (by name).
  std::vector<int32_t> places(int32_t sub, int32_t of) const {
    std::vector<int32_t> p;
    const auto& big = db.names[static_cast<size_t>(of)];
    for (const std::string& e : db.names[static_cast<size_t>(sub)]) {
      const auto at = std::find(big.begin(), big.end(), e);
      p.push_back(at == big.end() ? 0 : static_cast<int32_t>(at - big.begin() + 1));
    }
    return p;
  }

  // The items of the "exogenous ... ;" statement of the simulation Command
  // file: whole variables, or a variable over subsets of its sets.
  std::string standard_closure() {
    const std::string text = instance::simulation_command_file("tiny", "", "x");
    const size_t at = text.find("\nexogenous ");
    if (at == std::string::npos) return "no exogenous statement";
    std::istringstream words(text.substr(at + 11, text.find(';', at) - at - 11));
    const auto& vars = instance::variables();
    for (std::string item; words >> item;) {
      const size_t paren = item.find('(');
      const int32_t v = var_of(item.substr(0, paren));
      if (v == 0) return "unknown variable in " + item;
      const auto& var = vars[static_cast<size_t>(v - 1)];
      std::vector<int32_t>& comps = exogenous[static_cast<size_t>(v - 1)];
      if (paren == std::string::npos) {
        for (int32_t k = 1; k <= varsize[static_cast<size_t>(v - 1)]; ++k) comps.push_back(k);
      } else {
        // Each argument: the places of the subset's elements in the
        // variable's own set; components are their products.
        std::vector<std::vector<int32_t>> pos;
        std::string args = item.substr(paren + 1, item.size() - paren - 2);
        for (size_t q = 0, j = 0; q <= args.size(); ++j) {
          const size_t comma = std::min(args.find(',', q), args.size());
          const int32_t s = set_of(args.substr(q, comma - q));
          if (s == 0 || j >= var.sets.size()) return "bad argument in " + item;
          pos.push_back(places(s, var.sets[j]));
          q = comma + 1;
        }
        std::vector<int32_t> numbers = {1};
        int32_t stride = 1;
        for (size_t j = 0; j < pos.size(); ++j) {
          std::vector<int32_t> next;
          for (int32_t base : numbers)
            for (int32_t p : pos[j]) next.push_back(base + (p - 1) * stride);
          numbers = next;
          stride *= db.size[static_cast<size_t>(var.sets[j])];
        }
        comps.insert(comps.end(), numbers.begin(), numbers.end());
      }
      std::sort(comps.begin(), comps.end());
      comps.erase(std::unique(comps.begin(), comps.end()), comps.end());
    }
    for (const auto& c : exogenous) total_exogenous += static_cast<int32_t>(c.size());
    return "";
  }
};

}  // namespace qm::closuretest
