// synth RECIPE.json OUT.wav: plays a sound recipe into a 16-bit mono WAV at 44.1 kHz.

#include "tools/synth/recipe.h"
#include "tools/synth/synthesizer.h"
#include "tools/synth/wav_file.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: synth RECIPE.json OUT.wav\n";
        return 2;
    }
    try {
        const tools::Recipe recipe = tools::Recipe::FromFile(argv[1]);
        tools::WavFile::Write(argv[2], tools::Synthesizer::Render(recipe, argv[1]),
                              tools::Synthesizer::kRate);
    } catch (const std::exception& e) {
        std::cerr << "synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
