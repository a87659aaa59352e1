#include "ServiceHost.h"

#include "engine/Log.h"

#include <httplib.h>

#include <chrono>

namespace bv::server
{

ServiceHost::ServiceHost(GameServices& services, HostOptions options)
    : m_services(services), m_options(std::move(options)),
      m_server(std::make_unique<httplib::Server>())
{
    const size_t threads = std::max<size_t>(1, m_options.threads);
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_server->set_payload_max_length(m_options.maxBodyBytes);
    // Answers are small: without this they wait for the peer's delayed acknowledgement.
    m_server->set_tcp_nodelay(true);
    m_server->set_keep_alive_max_count(1000);

    const auto serve = [this](const httplib::Request& request, httplib::Response& response)
    {
        const ServiceResponse answer = m_services.Handle(ServiceRequest{
            .method = request.method,
            .target = request.target,
            .body = request.body,
        });
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    };
    // Every path goes to the services, which route on it themselves.
    m_server->Get(".*", serve);
    m_server->Put(".*", serve);
    m_server->Post(".*", serve);
    m_server->Delete(".*", serve);
    m_server->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr)
        {
            response.status = 500;
            response.set_content("server error", "text/plain");
        });
}

ServiceHost::~ServiceHost()
{
    Stop();
}

bool ServiceHost::Bind()
{
    if (m_options.port == 0)
    {
        m_port = m_server->bind_to_any_port(m_options.host);
        return m_port > 0;
    }
    if (!m_server->bind_to_port(m_options.host, m_options.port))
    {
        return false;
    }
    m_port = m_options.port;
    return true;
}

void ServiceHost::Run()
{
    Log::Info("Serving on {}:{}", m_options.host, m_port);
    m_server->listen_after_bind();
}

void ServiceHost::Start()
{
    m_finished = false;
    m_thread = std::thread(
        [this]
        {
            Run();
            m_finished = true;
        });
    // Stop only takes effect once the loop runs, so the caller may not stop before that.
    while (!m_server->is_running() && !m_finished)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServiceHost::Stop()
{
    m_server->stop();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

} // namespace bv::server
