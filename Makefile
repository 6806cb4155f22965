# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD   ?= build
TYPE    ?= Release
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test bench asan-test clang-test clang-asan-test fuzz crash-test clean

all: build

# GROUPS=clang adds the packages of the Clang, sanitizer and fuzzing targets.
GROUPS ?=
bootstrap:
	@bash scripts/bootstrap $(GROUPS)

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Windowed when there is a display; otherwise a headless demo battle played by the bot.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/apps/morrowfen/morrowfen $(ARGS); \
	else \
		echo "no display: the bot plays campaign level 1 headless; screenshots go to $(BUILD)/demo"; \
		$(BUILD)/apps/morrowfen/morrowfen --headless --battle 0 --autoplay \
			--screenshot-dir $(BUILD)/demo --screenshot-every 5 --screenshot-at-exit \
			--profile-dir $(BUILD)/demo/profile $(ARGS); \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its own.
asan-test:
	@$(MAKE) test BUILD=build-asan TYPE=RelWithDebInfo CMAKE_FLAGS="-DMORROWFEN_SANITIZE=ON $(CMAKE_FLAGS)"

CLANG_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

# The test suite built with Clang, and with Clang under both sanitizers.
clang-test:
	@$(MAKE) test GROUPS=clang BUILD=build-clang CMAKE_FLAGS="$(CLANG_FLAGS) $(CMAKE_FLAGS)"
clang-asan-test:
	@$(MAKE) test GROUPS=clang BUILD=build-clang-asan TYPE=RelWithDebInfo \
		CMAKE_FLAGS="$(CLANG_FLAGS) -DMORROWFEN_SANITIZE=ON $(CMAKE_FLAGS)"

# Every libFuzzer target of fuzz/ (or FUZZ_TARGETS="csv prefab ...") for FUZZ_SECONDS each (Clang),
# then a summary of runs and findings.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	@$(MAKE) build GROUPS=clang BUILD=build-fuzz TYPE=RelWithDebInfo CMAKE_FLAGS="$(CLANG_FLAGS) -DMORROWFEN_FUZZ=ON"
	@bash fuzz/run-all build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The kill -9 crash test with many runs (the ctest in `make test` runs a few): CRASH_RUNS=1000.
CRASH_RUNS ?= 1000
# The store's kill -9 test (purchases, chests) with as many runs; `make test` runs 100.
STORE_CRASH_RUNS ?= $(CRASH_RUNS)
crash-test: build
	@MORROWFEN_CRASH_RUNS=$(CRASH_RUNS) $(BUILD)/tests/test_crash --gtest_brief=1
	@MORROWFEN_STORE_CRASH_RUNS=$(STORE_CRASH_RUNS) $(BUILD)/tests/test_store_crash --gtest_brief=1

clean:
	rm -rf $(BUILD)

# The browser build: the game compiled with Debian's emscripten into $(WEB_BUILD)/site (index.html,
# the script, the wasm, the packed data), on wasm libraries built from Debian's source packages
# (scripts/web-deps, cached in $(WEB_BUILD)/deps). Serve $(WEB_BUILD)/site and open it.
WEB_BUILD ?= build-web
.PHONY: web web-test
web:
	@bash scripts/bootstrap web
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assets_audio
	@bash scripts/web-deps $(WEB_BUILD)/deps $(JOBS)
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DMORROWFEN_WEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix -DMORROWFEN_WEB_AUDIO=$(abspath $(BUILD))/assets/audio >/dev/null
	@NODE_PATH=/usr/share/nodejs CCACHE_BASEDIR=$(CURDIR) cmake --build $(WEB_BUILD)/game -j $(JOBS)
	@rm -rf $(WEB_BUILD)/site && cp -r $(WEB_BUILD)/game/site $(WEB_BUILD)/site
	@echo "web: $(WEB_BUILD)/site is ready: serve it (python3 -m http.server -d $(WEB_BUILD)/site) and open it"

# The browser build in headless Chromium (scripts/web-test): the home screen, a level-1 battle won
# by the bot, the progress kept across a reload; screenshots in $(WEB_BUILD)/shots; the download
# size, start-up times and a level-10 battle's frame time against the native build
# (WEB_TEST_FRAMES=0 skips that).
WEB_TEST_FRAMES ?= 1200
web-test: web
	@cmake --build $(BUILD) -j $(JOBS) --target morrowfen
	@python3 scripts/web-test $(WEB_BUILD)/site --native $(BUILD)/apps/morrowfen/morrowfen \
		--shots $(WEB_BUILD)/shots --frames $(WEB_TEST_FRAMES)
