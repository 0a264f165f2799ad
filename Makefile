# The user's entry points. Each sets up a fresh Debian machine first with
# what it needs and no more (scripts/deps PURPOSE installs only what is missing).

BUILD     ?= build
BUILD_SAN ?= build-san
BUILD_FUZZ ?= build-fuzz
BUILD_DEB ?= build-deb
BUILD_WEB ?= build-web
# The native build that draws the page's pictures and writes its tables.
WEB_HOST  ?= $(BUILD_WEB)/host
WEB_PORT  ?= 8080
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE     ?= cmake
FUZZ_SECONDS ?= 20

MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test test-san test-package bench fuzz deb web web-serve format format-check clean

all: build

deps:
	@bash scripts/deps build run test

configure: deps
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANEL_BUILD_TESTS=ON \
	    -DTORVANEL_WEB_SITE=$(abspath $(BUILD_WEB))/site >/dev/null

build: configure
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

# Only the window and its pai.bmp: no tests, nothing the tests need. A build
# folder that make test has set up keeps its tests; only torvanel is built.
# The display is looked for first, before anything is installed or built.
run:
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	    echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open." >&2; \
	    echo "Run it from a desktop session, or under a virtual display (apt-get install xvfb xauth):" >&2; \
	    echo "    xvfb-run -a make run" >&2; \
	    exit 1; \
	fi
	@bash scripts/deps build run
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	    $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANEL_BUILD_TESTS=OFF >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS) --target torvanel
	@$(BUILD)/torvanel

# Every test but those of the Debian package (label package), which
# make test-package runs. The page is built first (its host tools from this
# build), for the tests labelled web.
test: build
	@$(MAKE) --no-print-directory web WEB_HOST=$(BUILD)
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE '^package$$'
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory test-san

# The same tests built a second time with AddressSanitizer and UBSan, but for
# the real window under Xvfb and the long sweeps labelled slow: those run in
# the plain build above, and their code runs here under the unit tests. The
# package's tests build no code of their own to check.
test-san: deps
	@$(CMAKE) -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DTORVANEL_SANITIZE=ON >/dev/null
	@$(CMAKE) --build $(BUILD_SAN) -j $(JOBS)
	@cd $(BUILD_SAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE '^(e2e|slow|package)$$'

# The Debian package built twice from copies of the tree and compared bit
# for bit, then its files, hardening-check and lintian (tests/package):
# minutes, each build on $(JOBS) cores. What they need is installed before
# the configuration looks for it, and no test found is a failure.
test-package:
	@bash scripts/deps deb
	@$(MAKE) configure
	@cd $(BUILD) && JOBS=$(JOBS) ctest --output-on-failure --no-tests=error -L '^package$$'

bench:
	@bash scripts/deps build run test bench
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANEL_BUILD_TESTS=ON -DTORVANEL_BUILD_BENCH=ON >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory web WEB_HOST=$(BUILD)
	@bash bench/run-all

fuzz:
	@bash scripts/deps build fuzz
	@CXX=clang++ $(CMAKE) -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANEL_BUILD_FUZZ=ON -DTORVANEL_BUILD_TESTS=OFF >/dev/null
	@$(CMAKE) --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	@bash fuzz/run $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The Debian package (debian/), built by dpkg-buildpackage from a copy of
# the tree in $(BUILD_DEB)/: $(BUILD_DEB)/torvanel_VERSION-1_ARCH.deb and its
# -dbgsym package, for `apt-get install ./build-deb/torvanel_*.deb`; then
# lintian, which must find nothing beyond its overrides.
deb:
	@bash scripts/deps build run deb
	@set -e; changes=$$(JOBS=$(JOBS) bash scripts/deb $(BUILD_DEB)); status=0; \
	    lintian --allow-root --pedantic --display-info --fail-on error,warning,info,pedantic \
	        "$$changes" >$(BUILD_DEB)/lintian.log 2>&1 || status=$$?; \
	    grep -v 'running with root privileges' $(BUILD_DEB)/lintian.log || true; \
	    [ $$status -eq 0 ] || { echo "make deb: lintian's tags above (each override's reason: debian/torvanel.lintian-overrides)" >&2; exit 1; }; \
	    ls $(BUILD_DEB)/*.deb

# The page: $(BUILD_WEB)/site, a static folder any web server can serve.
# Debian's emscripten runs its tools with the machine's node; a node that is
# not Debian's own finds Debian's node modules only through NODE_PATH.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
web:
	@bash scripts/deps build run web
	@[ -f $(WEB_HOST)/CMakeCache.txt ] || \
	    $(CMAKE) -S . -B $(WEB_HOST) -DCMAKE_BUILD_TYPE=Release -DTORVANEL_BUILD_TESTS=OFF >/dev/null
	@$(CMAKE) --build $(WEB_HOST) -j $(JOBS) --target web-tiles web-tables
	@$(EMSCRIPTEN_ENV) emcmake $(CMAKE) -S web -B $(BUILD_WEB)/wasm -DTORVANEL_HOST_BUILD=$(abspath $(WEB_HOST)) \
	    -DTORVANEL_SITE=$(abspath $(BUILD_WEB))/site >/dev/null
	@$(EMSCRIPTEN_ENV) $(CMAKE) --build $(BUILD_WEB)/wasm -j $(JOBS)

# Serves the page on http://127.0.0.1:$(WEB_PORT)/ (or the next free port).
web-serve: web
	@node web/serve.mjs $(BUILD_WEB)/site $(WEB_PORT)

format:
	@bash scripts/deps format
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails when a C++ file is not as clang-format (.clang-format) writes it.
format-check:
	@if ! command -v clang-format >/dev/null 2>&1; then \
	    echo "clang-format is not installed: the format check is skipped"; \
	else \
	    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror && echo "Format: every C++ file as clang-format writes it"; \
	fi

clean:
	@rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_DEB) $(BUILD_WEB)
