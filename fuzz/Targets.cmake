# The fuzz targets, shared by the fuzz build (fuzz/CMakeLists.txt) and the corpus replay of the
# test build (tests/fuzz/CMakeLists.txt): each defines gb_fuzz(<name> SOURCES … DEPS …).

# Level files: the strict reader and its checks.
gb_fuzz(level_file SOURCES LevelFileFuzz.cpp DEPS game_level)
# Level files that read cleanly, built into a battle scene and stepped for a few frames.
gb_fuzz(level_scene SOURCES LevelSceneFuzz.cpp DEPS game_level)
# Saved values of every type under the save keys, read through SaveManager and the settings
# reader (AudioSettings JSON).
gb_fuzz(save_values SOURCES SaveValuesFuzz.cpp DEPS game_save)
# A save database file of arbitrary bytes, opened, read and written.
gb_fuzz(save_database SOURCES SaveDatabaseFuzz.cpp DEPS engine_store)
# Data asset files of every registered type, references into the shipped content included.
gb_fuzz(asset_json SOURCES AssetJsonFuzz.cpp DEPS game_data game_events engine_assets)
# Replay files: the line reader of recorded sessions.
gb_fuzz(replay_file SOURCES ReplayFileFuzz.cpp DEPS engine_replay)
# Session scripts (--script): the step reader and its limits.
gb_fuzz(session_script SOURCES SessionScriptFuzz.cpp DEPS app_headless)
