/*
 * Turns a Turtle file into N-Triples with sordi, so that each statement is one line that simple
 * string handling can split. A first pass collects the statements by predicate, and a second joins
 * each port's symbol and value through the node they share, as these may come in any order.
 */
#include "tests/lv2/PortValues.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "tests/lv2/Process.h"

namespace torvix::test {

std::vector<PortValues> portValuesIn(const std::string& turtleFile) {
  const ProcessResult triples = runProcess({"sordi", "-o", "ntriples", turtleFile}, std::chrono::seconds(30));
  if (triples.status != 0) throw std::runtime_error("sordi cannot read " + turtleFile + ": " + triples.err);
  const std::string port = "<http://lv2plug.in/ns/lv2core#port>";
  const std::string symbol = "<http://lv2plug.in/ns/lv2core#symbol>";
  const std::string value = "<http://lv2plug.in/ns/ext/presets#value>";
  const std::string label = "<http://www.w3.org/2000/01/rdf-schema#label>";
  std::map<std::string, std::string> labels, symbols, values;
  std::vector<std::pair<std::string, std::string>> ports;  // subject, the port's blank node
  std::istringstream lines(triples.out);
  for (std::string line; std::getline(lines, line);) {
    // N-Triples: subject, predicate, object, " .", one statement a line.
    std::istringstream words(line);
    std::string subject, predicate, object;
    words >> subject >> predicate;
    std::getline(words >> std::ws, object);
    // The last " ." ends the statement; an earlier one may be part of a literal.
    object = object.substr(0, object.rfind(" ."));
    // For "0.5"^^<type> the closing quote is at 4, which leaves 0.5.
    const std::string text = object.substr(1, object.find('"', 1) - 1);  // a literal's lexical form
    if (predicate == port) ports.emplace_back(subject, object);
    if (predicate == symbol) symbols[subject] = text;
    if (predicate == value) values[subject] = text;
    if (predicate == label) labels[subject] = text;
  }
  std::vector<PortValues> found;
  std::map<std::string, size_t> where;
  for (const auto& [subject, node] : ports) {
    // A subject seen before keeps its first index: P, Q, P give 0, 1, 0.
    const auto [at, added] = where.emplace(subject, found.size());
    if (added) found.push_back({subject, labels[subject], {}});
    found[at->second].values.emplace_back(symbols.at(node), values.at(node));
  }
  return found;
}

}  // namespace torvix::test
