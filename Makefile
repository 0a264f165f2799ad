# The user's entry points. `make run` and `make test` set up a fresh Debian
# machine first (scripts/deps installs only what is missing).

BUILD     ?= build
BUILD_SAN ?= build-san
BUILD_FUZZ ?= build-fuzz
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE     ?= cmake
FUZZ_SECONDS ?= 20

.PHONY: all deps configure build run test test-san bench fuzz format clean

all: build

deps:
	@bash scripts/deps

configure: deps
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	    echo "No display: run it under a virtual one, e.g."; \
	    echo "  xvfb-run -s '-screen 0 1024x768x24' $(BUILD)/torvanel"; \
	    exit 1; \
	fi
	@$(BUILD)/torvanel

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-san

# The same tests (the real window under Xvfb aside) built a second time with
# AddressSanitizer and UBSan.
test-san: deps
	@$(CMAKE) -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DTORVANEL_SANITIZE=ON >/dev/null
	@$(CMAKE) --build $(BUILD_SAN) -j $(JOBS)
	@cd $(BUILD_SAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

bench: deps
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANEL_BUILD_BENCH=ON >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS)
	@bash bench/run-all

fuzz: deps
	@CXX=clang++ $(CMAKE) -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANEL_BUILD_FUZZ=ON -DTORVANEL_BUILD_TESTS=OFF >/dev/null
	@$(CMAKE) --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz-mpsz fuzz-shanten fuzz-bmp
	@bash fuzz/run $(BUILD_FUZZ) $(FUZZ_SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
