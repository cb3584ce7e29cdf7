// The generator's parts: each adds the jobs that make its files.
#pragma once

#include <functional>
#include <vector>

#include "output.h"

using TJob = std::function<void(TOutput&)>;

void AddPictureJobs(std::vector<TJob>& jobs);
void AddFontJobs(std::vector<TJob>& jobs);
void AddSoundJobs(std::vector<TJob>& jobs);
void AddMusicJobs(std::vector<TJob>& jobs);
void AddVoiceJobs(std::vector<TJob>& jobs);
void AddDataJobs(std::vector<TJob>& jobs);

// Run once every picture exists.
void WriteAtlas(TOutput& out);
void WriteContactSheet(TOutput& out);
// The game's screens put together from the pictures, beside the contact sheet.
void WritePreview(TOutput& out);
// The generator's check of its own output against the manifest.
void CheckManifest(TOutput& out);
