# The two set-up commands of a fresh Debian 12 machine: `make run` and `make test`.
# Both install what is missing, configure and build in build/, then run.

PACKAGES := cmake ninja-build g++ make pkg-config \
            qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev \
            libsqlcipher-dev libsodium-dev libfreexl-dev libzip-dev libxlsxwriter-dev \
            libbenchmark-dev fonts-noto-core poppler-utils \
            libpq-dev postgresql ccache xvfb xdotool imagemagick openssl
BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
HOME_DIR   ?= $(CURDIR)/home
DEMO_HOME  ?= $(CURDIR)/demo-home
DEMO_ARGS  ?=
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run demo test bench stress clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run:"; \
	    echo "  sudo apt-get install -y $$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/Rostival --home $(HOME_DIR)

# A home filled once with the demonstration company, then Rostival on it.
demo: build
	@test -f $(DEMO_HOME)/Data/RostivalDB.db || $(BUILD_DIR)/bin/rostival-cli --home $(DEMO_HOME) demo $(DEMO_ARGS)
	$(BUILD_DIR)/bin/Rostival --home $(DEMO_HOME)

# The whole suite on the embedded file, then the core and command-line tests again on a
# throwaway PostgreSQL server that the script starts and removes.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	tests/with-postgres.sh sh -c 'cd $(BUILD_DIR) && ctest -L core --output-on-failure -j $(JOBS)'

# Every benchmark; those that compare back ends get a throwaway PostgreSQL server.
bench: build
	@tests/with-postgres.sh sh -c 'for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done'

# Kills and races with the real rostival-cli, repeated (STRESS_ROUNDS of each kind, 20 by
# default), the moves between file and server on a throwaway PostgreSQL server; prints runs,
# kills, corruptions and lost or doubled records.
stress: build
	tests/with-postgres.sh tests/stress.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
