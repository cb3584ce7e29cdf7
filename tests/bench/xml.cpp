// Reading and writing a 1 MB XML document held in memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "files/file.h"
#include "files/xmlnode.h"

namespace {

// Builds a synthetic document of at least the given size, then times parsing it into a node tree
// and writing such a tree back to text. Parsing goes through a named memory file, so no disk is
// involved. The writing benchmark parses once before its loop and times only the output.
std::string Document(size_t bytes) {
    std::string text = "<?xml version=\"1.0\"?>\n<atlas>\n";
    // The size is tested before each sprite, so the text ends slightly above the limit.
    for (int i = 0; text.size() < bytes; ++i) {
        text += "    <sprite name=\"graphics/reel_symbol_" + std::to_string(i) + ".png\" x=\"" +
                std::to_string(i % 1024) + "\" y=\"" + std::to_string(i / 1024) +
                "\" w=\"64\" h=\"64\">\n        frame &amp; hotspot " + std::to_string(i) + "\n    </sprite>\n";
    }
    return text + "</atlas>\n";
}

void BM_ParseXmlDocument(benchmark::State& state) {
    std::string const text = Document(1 << 20);
    TFile::AddMemoryFile("bench.xml", text.data(), unsigned(text.size()));
    for (auto _ : state) {
        auto document = std::make_unique<TXmlNode>();
        document->ParseFile("bench.xml");
        benchmark::DoNotOptimize(document->HasChildren());
        state.PauseTiming();
        // Destroys the tree while the clock is stopped, so only its construction counts.
        document.reset();
        state.ResumeTiming();
    }
    // Done while text is still alive, since the entry was made from a pointer into it.
    TFile::AddMemoryFile("bench.xml", nullptr, 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseXmlDocument)->Unit(benchmark::kMillisecond);

void BM_WriteXmlDocument(benchmark::State& state) {
    std::string const text = Document(1 << 20);
    TGetCharString source(text.data(), unsigned(text.size()));
    TXmlNode document;
    document.Parse(&source);
    for (auto _ : state) benchmark::DoNotOptimize(document.AsString().length());
}
BENCHMARK(BM_WriteXmlDocument)->Unit(benchmark::kMillisecond);

}  // namespace
