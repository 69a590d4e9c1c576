import unittest

import undefined_members as um


def read(source):
    """(declared members, out-of-class definitions) of one source text."""
    declared, defined = [], []
    um.scan(um.strip_code(source),
            lambda classes, name: declared.append("::".join(classes + [name])),
            lambda qualified, count: defined.append(f"{qualified}/{count}"))
    return declared, defined


class Declarations(unittest.TestCase):
    def test_only_members_without_a_body_are_declarations(self):
        declared, _ = read("""
            namespace ns {
            class Window : public QWidget, public Base {
                Q_OBJECT
                Q_PROPERTY(int size READ size)
            public:
                explicit Window(QWidget* parent = nullptr, Options o = {});
                ~Window() override;
                void Shown();
                int size() const { return size_; }
                QString Text(const std::map<int, int>& m, char c = u'{') const;
                bool operator==(const Window& other) const;
                virtual void Draw() = 0;
                Window(const Window&) = delete;
                Window& operator=(Window&&) = default;
                friend void Swap(Window& a, Window& b);
                template <typename T> void Each(T t);
                static constexpr int kRows = Count(3);
            signals:
                void Clicked(int row);
            private slots:
                void Refresh();
            private:
                void (*callback_)(int);
                std::function<void(int, int)> changed_;
                int size_ = 0;
                struct Cell {
                    void Paint(QPainter& p);
                };
            };
            template <typename T>
            class Holder {
                void Take(T t);
            };
            }  // namespace ns
        """)
        self.assertEqual(declared, [
            "Window::Window/2", "Window::~Window/0", "Window::Shown/0", "Window::Text/2",
            "Window::operator==/1", "Window::Refresh/0", "Window::Cell::Paint/1"])

    def test_definitions_out_of_the_class_count_their_parameters(self):
        _, defined = read("""
            namespace ns {
            Window::Window(QWidget* parent, Options o) : QWidget(parent), o_{o} {}
            QString Window::Text(const std::map<int, int>& m, char) const { return {}; }
            bool Window::operator==(const Window&) const = default;
            void Free(int a) { Window::Shown(); }
            }
        """)
        self.assertEqual(defined, ["Window::Window/2", "Window::Text/2"])

    def test_a_name_defined_with_other_parameters_is_still_missing(self):
        self.assertIn("Window::Text/1", um.suffixes("ns::Window::Text", 1))
        self.assertNotIn("Window::Text/2", um.suffixes("ns::Window::Text", 1))


if __name__ == "__main__":
    unittest.main()
