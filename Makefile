# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD   ?= build
TYPE    ?= Release
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test bench asan-test clean

all: build

bootstrap:
	@bash scripts/bootstrap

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

# The stress battle under AddressSanitizer, in a build of its own.
asan-test:
	@$(MAKE) test BUILD=build-asan TYPE=RelWithDebInfo CMAKE_FLAGS="-DMORROWFEN_ASAN=ON"

clean:
	rm -rf $(BUILD)
