// Plays one of the scope host's test signals into a JACK server, for the UI's tests in a real
// host: a client with two outputs that renders the signal at the server's rate and connects to the
// ports named, then plays until it is ended (SIGTERM or SIGINT).
//   lumivector-signal-player SIGNAL LEFT_PORT RIGHT_PORT
#include <jack/jack.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "scopehost/audio/TestSignals.h"

namespace {

// Set by the signal handler and polled by main's loop, hence atomic.
std::atomic<bool> running{true};

// Everything the process callback needs, reached through its arg pointer. The signal is rendered
// in doubles but JACK takes floats, so the two arrays hold each piece between the steps, with no
// allocation in the callback.
struct Player {
    jack_port_t* out[2] = {nullptr, nullptr};
    TestSignal signal;
    double left[8192];
    double right[8192];
};

// Runs on JACK's real-time thread, so it must not block. The port buffers are fetched anew each
// cycle, as JACK may move them.
int play(jack_nframes_t frames, void* arg) {
    Player* p = static_cast<Player*>(arg);
    jack_default_audio_sample_t* l =
        static_cast<jack_default_audio_sample_t*>(jack_port_get_buffer(p->out[0], frames));
    jack_default_audio_sample_t* r =
        static_cast<jack_default_audio_sample_t*>(jack_port_get_buffer(p->out[1], frames));
    for (jack_nframes_t done = 0; done < frames;) {
        // A cycle longer than the arrays is rendered in pieces: 10000 frames become 8192 and then
        // 1808.
        const int n = static_cast<int>(frames - done > 8192 ? 8192 : frames - done);
        renderTestSignal(p->signal, p->left, p->right, n);
        for (int i = 0; i < n; ++i) {
            l[done + i] = static_cast<float>(p->left[i]);
            r[done + i] = static_cast<float>(p->right[i]);
        }
        done += static_cast<jack_nframes_t>(n);
    }
    return 0;
}

void stop(int) {
    running = false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SIGNAL LEFT_PORT RIGHT_PORT\n", argv[0]);
        return 2;
    }
    // Static, because the arrays take 128 KiB and JACK's thread uses them for as long as the
    // client is active.
    static Player player;
    if (!findSignal(argv[1], player.signal.kind)) {
        std::fprintf(stderr, "signal player: no signal '%s'\n", argv[1]);
        return 2;
    }
    jack_status_t status;
    // JackNoStartServer makes the open fail when no server is running, instead of launching one.
    jack_client_t* client = jack_client_open("lumivector-signal", JackNoStartServer, &status);
    if (!client) {
        std::fprintf(stderr, "signal player: no JACK server (status 0x%x)\n", static_cast<unsigned>(status));
        return 1;
    }
    // Set before activation, since play may run as soon as the client is active.
    player.signal.sampleRate = jack_get_sample_rate(client);
    player.out[0] = jack_port_register(client, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    player.out[1] = jack_port_register(client, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    // The order counts: both ports must exist before play can ask for their buffers, and JACK
    // accepts a process callback only before activation.
    if (!player.out[0] || !player.out[1] || jack_set_process_callback(client, &play, &player) != 0 ||
        jack_activate(client) != 0) {
        std::fprintf(stderr, "signal player: the client could not start\n");
        jack_client_close(client);
        return 1;
    }
    const char* targets[2] = {argv[2], argv[3]};
    // JACK connects only ports of active clients, so this has to follow jack_activate.
    for (int ch = 0; ch < 2; ++ch)
        if (jack_connect(client, jack_port_name(player.out[ch]), targets[ch]) != 0) {
            std::fprintf(stderr, "signal player: could not connect to %s\n", targets[ch]);
            jack_client_close(client);
            return 1;
        }
    signal(SIGTERM, &stop);
    signal(SIGINT, &stop);
    std::printf("playing %s at %u Hz into %s and %s\n", argv[1], jack_get_sample_rate(client), argv[2],
                argv[3]);
    // Piped output is held back in a buffer; flushing lets a waiting script see the line while the
    // signal plays.
    std::fflush(stdout);
    while (running)
        usleep(50000);
    // Closing ends the callbacks before the process exits.
    jack_client_close(client);
    return 0;
}
